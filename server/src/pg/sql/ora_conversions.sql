-- Numbers and dates written as text, and text and numbers read as numbers and dates,
-- as Oracle does; '' is NULL.
CREATE FUNCTION korax_ora.text(t text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT nullif(t, '')
$f$;
-- No trailing zeros, no zero before the point (.5), the session's decimal character.
CREATE FUNCTION korax_ora.text(n numeric) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT translate(regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.'), '.',
                   left(korax_ora.nls_numeric_characters(), 1))
$f$;
-- The shortest decimal that reads back as the same double (PostgreSQL's own output of a
-- double), not the 15 digits of its cast to numeric.
CREATE FUNCTION korax_ora.text(n double precision) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.text(n::text::numeric)
$f$;
CREATE FUNCTION korax_ora.text(n bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT n::text
$f$;
CREATE FUNCTION korax_ora.text(d timestamp) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT to_char(d, korax_ora.pg_date_model(korax_ora.nls_date_format()))
$f$;
CREATE FUNCTION korax_ora.num(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$ SELECT n $f$;
CREATE FUNCTION korax_ora.num(n double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$ SELECT n $f$;
CREATE FUNCTION korax_ora.num(n bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS $f$ SELECT n $f$;
CREATE FUNCTION korax_ora.num(t text) RETURNS numeric LANGUAGE plpgsql STABLE AS $f$
DECLARE
  s text := btrim(t, ' ');
  d text := left(korax_ora.nls_numeric_characters(), 1);
BEGIN
  IF s IS NULL OR s = '' THEN
    RETURN NULL;
  END IF;
  IF d <> '.' THEN
    IF strpos(s, '.') > 0 THEN
      {{raise InvalidNumber 22P02}};
    END IF;
    s := replace(s, d, '.');
  END IF;
  IF s !~ '^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$' THEN
    {{raise InvalidNumber 22P02}};
  END IF;
  -- Beyond what the embedded server's numbers hold: an overflow, not a number.
  IF abs(s::numeric) > 1.7976931348623157e308 THEN
    {{raise NumericOverflow 22003}};
  END IF;
  RETURN s::numeric;
END
$f$;
-- Oracle's dates run from 4712 BC to 9999. A date outside fails the domain's check, which the
-- access layer reads as ORA-01841; a cast to the domain is plain SQL that PostgreSQL inlines
-- into the statements that read rows by it, two comparisons a row.
CREATE DOMAIN korax_ora.oracle_date AS timestamp
  CONSTRAINT korax_ora_year_range CHECK (VALUE >= '4712-01-01 BC'::timestamp AND VALUE < '10000-01-01'::timestamp);
CREATE FUNCTION korax_ora.date_value(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT CAST(CAST(d AS korax_ora.oracle_date) AS timestamp)
$f$;
-- A date moved by days, to the whole second as Oracle's DATE keeps it (the move rounds half away
-- from zero). Plain SQL that PostgreSQL inlines: a constant move is worked out once, at planning
-- time, and a row pays an addition and the range check. The move is clamped a little beyond
-- Oracle's whole range (5.4 million days), and a move back stops just before Oracle's first
-- day, where PostgreSQL's own dates would end: past either end the range check refuses it.
CREATE FUNCTION korax_ora.add_days(d timestamp, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.date_value(CASE WHEN n >= 0 THEN d + round(least(n, 6000000) * 86400) * interval '1 second'
              WHEN n < 0 THEN d + greatest(round(greatest(n, -6000000) * 86400) * interval '1 second',
                                '4713-01-01 BC'::timestamp - d) END)
$f$;
CREATE FUNCTION korax_ora.add_days(d timestamp, n double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.add_days(d, n::numeric)
$f$;
-- A number written to a DATE is a day count, as on the embedded server.
CREATE FUNCTION korax_ora.date_value(n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.add_days('1899-12-30'::timestamp, n)
$f$;
CREATE FUNCTION korax_ora.date_value(n double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.add_days('1899-12-30'::timestamp, n::numeric)
$f$;
