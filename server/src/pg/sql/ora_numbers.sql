-- TRUNC, ROUND and MOD of numbers, and the days between two dates.
CREATE FUNCTION korax_ora.trunc(n numeric, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT trunc(n, greatest(-400, least(400, trunc(d)))::integer)
$f$;
CREATE FUNCTION korax_ora.trunc(n double precision, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT trunc(n::numeric, greatest(-400, least(400, trunc(d)))::integer)
$f$;
-- Half away from zero, in decimal.
CREATE FUNCTION korax_ora.round(n numeric, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT round(n, greatest(-400, least(400, trunc(d)))::integer)
$f$;
CREATE FUNCTION korax_ora.round(n double precision, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT round(n::numeric, greatest(-400, least(400, trunc(d)))::integer)
$f$;
-- The power of ten of a / b (b not 0): the doubles of the operands tell it within one, the
-- exact operands which (numeric powers: a double's would round).
CREATE FUNCTION korax_ora.quotient_magnitude(a numeric, b numeric) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT floor(log(abs(a::float8)) - log(abs(b::float8)))::integer
         + CASE WHEN abs(a) < 10::numeric ^ floor(log(abs(a::float8)) - log(abs(b::float8)))::integer * abs(b) THEN -1
                WHEN abs(a) >= 10::numeric ^ (floor(log(abs(a::float8)) - log(abs(b::float8)))::integer + 1) * abs(b) THEN 1
                ELSE 0 END
$f$;
-- A value past NUMBER's range (1.0e126 in magnitude), inside an expression as when fetched;
-- STABLE, so that planning never raises it for a branch not taken.
CREATE FUNCTION korax_ora.numeric_overflow() RETURNS numeric LANGUAGE plpgsql STABLE AS $f$
BEGIN
  {{raise NumericOverflow 22003}};
END
$f$;
-- What a NUMBER without limits receives: any value within NUMBER's range.
CREATE FUNCTION korax_ora.in_range(x numeric) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN abs(x) >= 1e126 THEN korax_ora.numeric_overflow() ELSE x END
$f$;
-- A quotient as Oracle keeps it: 38 significant digits, half away from zero (numeric's own
-- division keeps about 16), from a quotient of two digits more. A zero divisor stays
-- PostgreSQL's division by zero (ORA-01476).
CREATE FUNCTION korax_ora.div(a numeric, b numeric) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN a = 0 OR b = 0 THEN a / b
              WHEN korax_ora.quotient_magnitude(a, b) >= 126 THEN korax_ora.numeric_overflow()
              ELSE round(round(a, greatest(scale(a), 40 - korax_ora.quotient_magnitude(a, b))) / b,
                         37 - korax_ora.quotient_magnitude(a, b)) END
$f$;
-- MOD(a, 0) is a.
CREATE FUNCTION korax_ora.mod(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN b = 0 THEN a ELSE mod(a, b) END
$f$;
CREATE FUNCTION korax_ora.mod(a double precision, b double precision) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.mod(a::numeric, b::numeric)
$f$;
CREATE FUNCTION korax_ora.days_between(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT extract(epoch FROM a - b) / 86400
$f$;
-- SQRT, LN, LOG, POWER and CHR outside their domain: ORA-01428 naming the argument.
CREATE FUNCTION korax_ora.out_of_range(n numeric) RETURNS numeric LANGUAGE plpgsql STABLE AS $f$
BEGIN
  RAISE EXCEPTION USING MESSAGE = replace({{message ArgumentOutOfRange}}, '%1', korax_ora.text(n)), ERRCODE = '22003';
END
$f$;
CREATE FUNCTION korax_ora.sqrt(n numeric) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN n < 0 THEN korax_ora.out_of_range(n) ELSE sqrt(n) END
$f$;
CREATE FUNCTION korax_ora.sqrt(n double precision) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.sqrt(n::numeric)
$f$;
CREATE FUNCTION korax_ora.ln(n numeric) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN n <= 0 THEN korax_ora.out_of_range(n) ELSE ln(n) END
$f$;
CREATE FUNCTION korax_ora.ln(n double precision) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.ln(n::numeric)
$f$;
-- LOG(base, n): a positive base other than 1, a positive n.
CREATE FUNCTION korax_ora.log(b numeric, n numeric) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN b <= 0 OR b = 1 THEN korax_ora.out_of_range(b)
              WHEN n <= 0 THEN korax_ora.out_of_range(n)
              ELSE log(b, n) END
$f$;
CREATE FUNCTION korax_ora.log(b double precision, n double precision) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.log(b::numeric, n::numeric)
$f$;
-- POWER(m, n): a negative m takes only a whole n; 0 to a negative power has no value.
CREATE FUNCTION korax_ora.power(m numeric, n numeric) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN (m < 0 AND n <> trunc(n)) OR (m = 0 AND n < 0) THEN korax_ora.out_of_range(m)
              ELSE power(m, n) END
$f$;
CREATE FUNCTION korax_ora.power(m double precision, n double precision) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.power(m::numeric, n::numeric)
$f$;
