-- MONTHS_BETWEEN and NEXT_DAY as Oracle gives them.
-- Whole months when the days of the month are the same or both are last days; else the
-- rest counts in 31-day months, the times included.
CREATE FUNCTION korax_ora.months_between(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT (extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b)
         + CASE WHEN extract(day FROM a) = extract(day FROM b)
                  OR (date_trunc('day', a) = date_trunc('day', korax_ora.last_day(a))
                      AND date_trunc('day', b) = date_trunc('day', korax_ora.last_day(b))) THEN 0
                ELSE (extract(day FROM a) - extract(day FROM b)
                      + extract(epoch FROM (a - date_trunc('day', a)) - (b - date_trunc('day', b))) / 86400) / 31 END
$f$;
-- Day names of the session's date language (AMERICAN): the three-letter abbreviation at
-- least; what follows it is ignored.
CREATE FUNCTION korax_ora.next_day(d timestamp, name text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  wanted integer := array_position(ARRAY['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'], upper(left(name, 3))) - 1;
  ahead integer;
BEGIN
  IF d IS NULL OR name IS NULL OR name = '' THEN
    RETURN NULL;
  END IF;
  IF length(name) < 3 OR wanted IS NULL THEN
    {{raise InvalidDayOfWeek 22007}};
  END IF;
  ahead := (wanted - extract(dow FROM d)::integer + 7) % 7;
  IF ahead = 0 THEN
    ahead := 7;
  END IF;
  RETURN korax_ora.date_value(d + ahead * interval '1 day');
END
$f$;
