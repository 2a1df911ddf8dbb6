-- The session's NLS settings as korax_ora reads them, and the session's user.
CREATE FUNCTION korax_ora.nls_date_format() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT coalesce(nullif(current_setting('korax.nls_date_format', true), ''), 'DD-MON-RR')
$f$;
CREATE FUNCTION korax_ora.nls_numeric_characters() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT coalesce(nullif(current_setting('korax.nls_numeric_characters', true), ''), '.,')
$f$;
-- An Oracle date model in PostgreSQL's words: the RR years read as YY (nearest to 2020).
CREATE FUNCTION korax_ora.pg_date_model(m text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT replace(replace(replace(replace(m, 'RRRR', 'YYYY'), 'rrrr', 'yyyy'), 'RR', 'YY'), 'rr', 'yy')
$f$;
CREATE FUNCTION korax_ora.user_name() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT upper(session_user::text)
$f$;
-- The order ORDER BY gives text under NLS_SORT WEST_EUROPEAN, whatever the database's locale:
-- ICU's Portuguese, accents and case second.
CREATE COLLATION korax_ora.pt_br (provider = icu, locale = 'pt-BR');
-- NLS_SORT other than BINARY: ORDER BY sorts text by korax_ora.pt_br, else by code point.
CREATE FUNCTION korax_ora.linguistic_sort() RETURNS boolean LANGUAGE sql STABLE AS $f$
  SELECT coalesce(nullif(current_setting('korax.nls_sort', true), ''), 'BINARY') <> 'BINARY'
$f$;
