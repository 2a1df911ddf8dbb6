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
