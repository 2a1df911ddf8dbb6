-- The session's NLS settings as korax_ora reads them, and the session's user.
CREATE FUNCTION korax_ora.nls_date_format() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT coalesce(nullif(current_setting('korax.nls_date_format', true), ''), 'DD-MON-RR')
$f$;
CREATE FUNCTION korax_ora.nls_numeric_characters() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT coalesce(nullif(current_setting('korax.nls_numeric_characters', true), ''), '.,')
$f$;
-- The decimal character and group separator that TO_NUMBER's and TO_CHAR's NLS parameter
-- names ('NLS_NUMERIC_CHARACTERS = '',.'''): two different characters, no digit, sign or < >;
-- a parameter that names none leaves the session's.
CREATE FUNCTION korax_ora.numeric_characters(p text) RETURNS text LANGUAGE plpgsql STABLE AS $f$
DECLARE
  m text[];
BEGIN
  IF p IS NULL OR p = '' THEN
    RETURN NULL;
  END IF;
  IF strpos(upper(p), 'NLS_NUMERIC_CHARACTERS') = 0 THEN
    RETURN korax_ora.nls_numeric_characters();
  END IF;
  m := regexp_match(p, '^ *NLS_NUMERIC_CHARACTERS *= *''([^''])([^''])'' *$', 'i');
  IF m IS NULL OR m[1] = m[2] OR m[1] ~ '[0-9+<>-]' OR m[2] ~ '[0-9+<>-]' OR m[1] !~ '^[\x01-\x7f]$'
     OR m[2] !~ '^[\x01-\x7f]$' THEN
    {{raise BadNlsParameter 22023}};
  END IF;
  RETURN m[1] || m[2];
END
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
