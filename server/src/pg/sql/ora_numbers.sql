-- TRUNC, ROUND and MOD of numbers, and the days between two dates.
CREATE FUNCTION korax_ora.trunc(n numeric, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT trunc(n, trunc(d)::integer)
$f$;
CREATE FUNCTION korax_ora.trunc(n double precision, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT trunc(n::numeric, trunc(d)::integer)
$f$;
-- Half away from zero, in decimal.
CREATE FUNCTION korax_ora.round(n numeric, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT round(n, trunc(d)::integer)
$f$;
CREATE FUNCTION korax_ora.round(n double precision, d numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT round(n::numeric, trunc(d)::integer)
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
