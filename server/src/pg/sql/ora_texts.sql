-- Oracle's text functions: '' is NULL, positions and lengths as Oracle counts them.
CREATE FUNCTION korax_ora.concat(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT nullif(concat(a, b), '')
$f$;
-- Position 0 is 1; a negative one counts from the end. Positions past any text stay past it.
CREATE FUNCTION korax_ora.substr_start(s text, p double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN trunc(p) = 0 THEN 1
              WHEN p < 0 THEN CASE WHEN -trunc(p) > length(s) THEN 0 ELSE length(s) + trunc(p)::integer + 1 END
              ELSE least(trunc(p), 2147483647)::integer END
$f$;
CREATE FUNCTION korax_ora.substr(s text, p double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN korax_ora.substr_start(s, p) < 1 THEN NULL
              ELSE nullif(substr(s, korax_ora.substr_start(s, p)), '') END
$f$;
CREATE FUNCTION korax_ora.substr(s text, p double precision, l double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN korax_ora.substr_start(s, p) < 1 OR trunc(l) < 1 THEN NULL
              ELSE nullif(substr(s, korax_ora.substr_start(s, p), least(trunc(l), 2147483647)::integer), '') END
$f$;
-- A padded text holds at most 32767 characters, as on the embedded server.
CREATE FUNCTION korax_ora.lpad(s text, n double precision, p text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN trunc(n) < 1 THEN NULL ELSE nullif(lpad(s, least(trunc(n), 32767)::integer, p), '') END
$f$;
CREATE FUNCTION korax_ora.rpad(s text, n double precision, p text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN trunc(n) < 1 THEN NULL ELSE nullif(rpad(s, least(trunc(n), 32767)::integer, p), '') END
$f$;
-- No text to find leaves the text as it is; no replacement removes what was found.
CREATE FUNCTION korax_ora.replace(s text, f text, r text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN f IS NULL THEN s ELSE nullif(replace(s, f, coalesce(r, '')), '') END
$f$;
CREATE FUNCTION korax_ora.chr(n double precision) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN trunc(n) < 0 OR trunc(n) > 1114111 THEN korax_ora.out_of_range(n::numeric)::text
              ELSE chr(trunc(n)::integer) END
$f$;
-- From a negative position the search runs backwards; the n-th match counts.
CREATE FUNCTION korax_ora.instr(s text, sub text, pos double precision DEFAULT 1, occ double precision DEFAULT 1)
RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  p integer := trunc(pos);
  n integer := trunc(occ);
  len integer := length(s);
  sl integer := length(sub);
  i integer;
  hits integer := 0;
BEGIN
  IF s IS NULL OR sub IS NULL OR pos IS NULL OR occ IS NULL THEN
    RETURN NULL;
  END IF;
  IF n < 1 THEN
    PERFORM korax_ora.out_of_range(occ::numeric);
  END IF;
  IF p = 0 THEN
    RETURN 0;
  END IF;
  IF p > 0 THEN
    i := p;
    WHILE i + sl - 1 <= len LOOP
      IF substr(s, i, sl) = sub THEN
        hits := hits + 1;
        IF hits = n THEN
          RETURN i;
        END IF;
      END IF;
      i := i + 1;
    END LOOP;
  ELSE
    i := least(len + p + 1, len - sl + 1);
    WHILE i >= 1 LOOP
      IF substr(s, i, sl) = sub THEN
        hits := hits + 1;
        IF hits = n THEN
          RETURN i;
        END IF;
      END IF;
      i := i - 1;
    END LOOP;
  END IF;
  RETURN 0;
END
$f$;
