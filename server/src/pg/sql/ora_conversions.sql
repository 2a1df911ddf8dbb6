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
-- Oracle's dates run from 4712 BC to 9999.
CREATE FUNCTION korax_ora.date_value(d timestamp) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF d >= '10000-01-01'::timestamp OR d < '4712-01-01 BC'::timestamp THEN
    {{raise YearOutOfRange 22008}};
  END IF;
  RETURN d;
END
$f$;
-- A date moved by days; a move past Oracle's range is refused before PostgreSQL's intervals
-- overflow. Plain SQL, so that PostgreSQL inlines it into the statements that read rows by it;
-- the error is raised by a function the planner never evaluates ahead of time.
CREATE FUNCTION korax_ora.year_out_of_range() RETURNS timestamp LANGUAGE plpgsql STABLE AS $f$
BEGIN
  {{raise YearOutOfRange 22008}};
END
$f$;
CREATE FUNCTION korax_ora.add_days(d timestamp, n numeric) RETURNS timestamp LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN extract(epoch FROM d) + n * 86400 < extract(epoch FROM '4712-01-01 BC'::timestamp)
                OR extract(epoch FROM d) + n * 86400 >= extract(epoch FROM '10000-01-01'::timestamp)
              THEN korax_ora.year_out_of_range()
              -- clamped: the planner works out a constant move ahead of time, whichever branch runs
              ELSE d + least(greatest(n, -4000000), 4000000) * interval '1 day' END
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
