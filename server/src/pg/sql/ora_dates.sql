-- Oracle's date functions: LAST_DAY, ADD_MONTHS, TRUNC and ROUND of dates.
CREATE FUNCTION korax_ora.last_day(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT date_trunc('month', d) + interval '1 month' - interval '1 day' + (d - date_trunc('day', d))
$f$;
-- The last day of a month stays the last day of the month reached; never past Oracle's range.
CREATE FUNCTION korax_ora.add_months(d timestamp, n double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.date_value(CASE WHEN abs(n) > 120000 THEN '10000-01-01'::timestamp
              WHEN date_trunc('day', d) = date_trunc('day', korax_ora.last_day(d))
              THEN korax_ora.last_day(d + trunc(n)::integer * interval '1 month')
              ELSE d + trunc(n)::integer * interval '1 month' END)
$f$;
-- TRUNC(date) alone is plain SQL, so that PostgreSQL inlines it into the statements that read rows by it.
CREATE FUNCTION korax_ora.trunc_date(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT date_trunc('day', d)
$f$;
CREATE FUNCTION korax_ora.trunc_date(d timestamp, f text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  u text := upper(f);
BEGIN
  IF d IS NULL OR f IS NULL THEN
    RETURN NULL;
  END IF;
  IF u IN ('', 'DD', 'DDD', 'J') THEN
    RETURN date_trunc('day', d);
  ELSIF u IN ('MM', 'MON', 'MONTH', 'RM') THEN
    RETURN date_trunc('month', d);
  ELSIF u IN ('Y', 'YY', 'YYY', 'YYYY', 'YEAR', 'SYYYY', 'RR', 'RRRR') THEN
    RETURN date_trunc('year', d);
  ELSIF u = 'Q' THEN
    RETURN date_trunc('quarter', d);
  ELSIF u IN ('HH', 'HH12', 'HH24') THEN
    RETURN date_trunc('hour', d);
  ELSIF u = 'MI' THEN
    RETURN date_trunc('minute', d);
  ELSIF u = 'IW' THEN
    RETURN date_trunc('week', d);
  ELSIF u IN ('IYYY', 'IY', 'I') THEN
    RETURN date_trunc('week', make_date(extract(isoyear FROM d)::integer, 1, 4)::timestamp);
  ELSIF u = 'WW' THEN
    RETURN date_trunc('year', d) + (extract(doy FROM d)::integer - 1) / 7 * 7 * interval '1 day';
  ELSIF u = 'W' THEN
    RETURN date_trunc('month', d) + (extract(day FROM d)::integer - 1) / 7 * 7 * interval '1 day';
  ELSIF u IN ('D', 'DY', 'DAY') THEN
    RETURN date_trunc('day', d) - extract(dow FROM d)::integer * interval '1 day';
  END IF;
  {{raise BadPrecision 22023}};
END
$f$;
-- ROUND(date) is the nearest midnight; with a model it truncates, as the embedded server does.
CREATE FUNCTION korax_ora.round_date(d timestamp, f text DEFAULT '') RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN f = '' THEN korax_ora.trunc_date(d + interval '12 hours') ELSE korax_ora.trunc_date(d, f) END
$f$;
