-- Text read as a date in the session's NLS date format, and TO_CHAR of every type
-- (after korax_ora.to_date, which they build on).
CREATE FUNCTION korax_ora.to_date_nls(t text) RETURNS timestamp LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_date(t, korax_ora.nls_date_format())
$f$;
CREATE FUNCTION korax_ora.to_date_nls(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$ SELECT d $f$;
CREATE FUNCTION korax_ora.date_value(t text) RETURNS timestamp LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_date_nls(t)
$f$;
CREATE FUNCTION korax_ora.to_char(t text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT nullif(t, '') $f$;
CREATE FUNCTION korax_ora.to_char(n numeric) RETURNS text LANGUAGE sql STABLE AS $f$ SELECT korax_ora.text(n) $f$;
CREATE FUNCTION korax_ora.to_char(n double precision) RETURNS text LANGUAGE sql STABLE AS $f$ SELECT korax_ora.text(n) $f$;
-- A whole number is exact: PostgreSQL would take it to double precision, its preferred number type.
CREATE FUNCTION korax_ora.to_char(n bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT n::text $f$;
CREATE FUNCTION korax_ora.to_char(d timestamp) RETURNS text LANGUAGE sql STABLE AS $f$ SELECT korax_ora.text(d) $f$;
-- D and G are the session's decimal character and group separator, or those a third argument
-- names (korax_ora.numeric_characters).
-- The number models the embedded server writes: FM, 9, 0, the point and the group
-- separator, written or as D and G; any other is ORA-01481.
CREATE FUNCTION korax_ora.number_model(m text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF replace(upper(m), 'FM', '') !~ '^[90.,DG]*$' THEN
    {{raise InvalidNumberFormat 22023}};
  END IF;
  RETURN m;
END
$f$;
CREATE FUNCTION korax_ora.to_char(n numeric, m text, nls text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN nls IS NULL OR m IS NULL THEN NULL
              WHEN korax_ora.number_model(m) IS NULL THEN NULL
              WHEN m ~* '[DG]'
              THEN translate(to_char(n, translate(m, 'DGdg', '.,.,')), '.,', nls)
              ELSE to_char(n, m) END
$f$;
CREATE FUNCTION korax_ora.to_char(n double precision, m text, nls text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.to_char(n::text::numeric, m, nls)
$f$;
CREATE FUNCTION korax_ora.to_char(n bigint, m text, nls text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.to_char(n::numeric, m, nls)
$f$;
CREATE FUNCTION korax_ora.to_char(n numeric, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char(n, m, korax_ora.nls_numeric_characters())
$f$;
CREATE FUNCTION korax_ora.to_char(n double precision, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char(n::text::numeric, m)
$f$;
CREATE FUNCTION korax_ora.to_char(n bigint, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char(n::numeric, m)
$f$;
-- Oracle writes SSSSS (seconds past midnight) in five digits, PostgreSQL without zeros.
CREATE FUNCTION korax_ora.to_char_date(d timestamp, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT nullif(to_char(d, korax_ora.pg_date_model(
           regexp_replace(korax_ora.checked_date_model(m), 'SSSSS', '"' || lpad(extract(epoch FROM d - date_trunc('day', d))::integer::text, 5, '0') || '"',
                          'gi'))), '')
$f$;
CREATE FUNCTION korax_ora.to_char(d timestamp, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char_date(d, m)
$f$;
