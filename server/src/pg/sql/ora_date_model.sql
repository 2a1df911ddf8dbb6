-- korax_ora.to_date and the pieces it reads with: text read in an Oracle date model, as the
-- embedded server's model reader reads it (the same elements, defaults and errors).
-- Reading a date: a number of at most max_digits after any spaces, from position p.
CREATE FUNCTION korax_ora.date_field(t text, INOUT p integer, max_digits integer, signed boolean,
                                     OUT v bigint, OUT n integer) LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  negative boolean := false;
BEGIN
  WHILE p <= length(t) AND substr(t, p, 1) ~ '\s' LOOP
    p := p + 1;
  END LOOP;
  IF p > length(t) THEN
    {{raise InputTooShort 22007}};
  END IF;
  IF signed AND substr(t, p, 1) IN ('-', '+') THEN
    negative := substr(t, p, 1) = '-';
    p := p + 1;
  END IF;
  IF p > length(t) OR substr(t, p, 1) !~ '[0-9]' THEN
    {{raise NonNumericCharacter 22007}};
  END IF;
  v := 0;
  n := 0;
  WHILE p <= length(t) AND n < max_digits AND substr(t, p, 1) ~ '[0-9]' LOOP
    v := v * 10 + substr(t, p, 1)::integer;
    p := p + 1;
    n := n + 1;
  END LOOP;
  IF negative THEN
    v := -v;
  END IF;
END
$f$;
-- Reading a date: a month's or a day's name, whole or its first three letters; k counts from 1.
CREATE FUNCTION korax_ora.date_word(t text, INOUT p integer, months boolean, OUT k integer)
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  names text[] := CASE WHEN months THEN ARRAY['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY',
                                              'AUGUST', 'SEPTEMBER', 'OCTOBER', 'NOVEMBER', 'DECEMBER']
                       ELSE ARRAY['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY'] END;
  rest text;
BEGIN
  WHILE p <= length(t) AND substr(t, p, 1) ~ '\s' LOOP
    p := p + 1;
  END LOOP;
  rest := upper(substr(t, p));
  FOR i IN 1 .. array_length(names, 1) LOOP
    IF left(rest, length(names[i])) = names[i] THEN
      p := p + length(names[i]);
      k := i;
      RETURN;
    END IF;
    IF left(rest, 3) = left(names[i], 3) THEN
      p := p + 3;
      k := i;
      RETURN;
    END IF;
  END LOOP;
  IF p > length(t) THEN
    {{raise InputTooShort 22007}};
  END IF;
  IF months THEN
    {{raise InvalidMonth 22007}};
  END IF;
  {{raise InvalidDayOfWeek 22007}};
END
$f$;
-- Text read by an Oracle date model as the embedded server reads it: the same elements, the
-- same defaults (this month's first day at midnight) and the same errors. PostgreSQL's own
-- to_timestamp takes what Oracle refuses ("15.12.2026.") and words its errors otherwise.
CREATE FUNCTION korax_ora.to_date(t text, m text) RETURNS timestamp LANGUAGE plpgsql STABLE AS $f$
DECLARE
  today timestamp := korax.sysdate();
  yr integer := extract(year FROM today);
  mo integer := extract(month FROM today);
  dy integer := 1;
  hr integer := 0;
  mi integer := 0;
  se integer := 0;
  doy integer := 0;
  pm boolean := false;
  twelve boolean := false;
  i integer := 1;
  p integer := 1;
  rest text;
  e text;
  lit text;
  k integer;
  v bigint;
  n integer;
  jd integer;
  sssss integer;
  elements text[] := ARRAY['FM', 'SSSSS', 'IYYY', 'IW', 'WW', 'Q', 'J', 'MONTH', 'MON', 'MM', 'MI', 'DAY', 'DDD', 'DD', 'DY', 'D', 'YYYY', 'YY', 'RRRR',
                           'RR', 'HH24', 'HH12', 'HH', 'SS', 'AM', 'PM', 'A.M.', 'P.M.'];
BEGIN
  IF t IS NULL OR t = '' OR m IS NULL THEN
    RETURN NULL;
  END IF;
  WHILE i <= length(m) LOOP
    rest := upper(substr(m, i));
    e := NULL;
    IF left(rest, 1) = '"' THEN
      k := strpos(substr(m, i + 1), '"');
      IF k = 0 THEN
        {{raise DateFormatNotRecognized 22007}};
      END IF;
      lit := substr(m, i + 1, k - 1);
      i := i + k + 1;
    ELSIF left(rest, 1) !~ '[A-Z]' THEN
      lit := left(rest, 1);
      i := i + 1;
    ELSE
      FOREACH e IN ARRAY elements LOOP
        EXIT WHEN left(rest, length(e)) = e;
      END LOOP;
      IF left(rest, length(e)) <> e THEN
        {{raise DateFormatNotRecognized 22007}};
      END IF;
      i := i + length(e);
    END IF;
    IF e IS NULL THEN
      -- any punctuation in the text matches punctuation in the model; none may precede a number
      WHILE p <= length(t) AND substr(t, p, 1) ~ '\s' LOOP
        p := p + 1;
      END LOOP;
      CONTINUE WHEN lit ~ '^\s*$';
      IF p > length(t) THEN
        {{raise InputTooShort 22007}};
      END IF;
      CONTINUE WHEN substr(t, p, 1) ~ '[0-9]';
      IF substr(t, p, 1) ~ '[A-Za-z]' THEN
        {{raise LiteralDoesNotMatchFormat 22007}};
      END IF;
      WHILE p <= length(t) AND substr(t, p, 1) !~ '[A-Za-z0-9]' AND substr(t, p, 1) !~ '\s' LOOP
        p := p + 1;
      END LOOP;
    ELSIF e = 'DD' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      dy := v;
      IF dy < 1 OR dy > 31 THEN
        {{raise InvalidDayOfMonth 22007}};
      END IF;
    ELSIF e = 'MM' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      mo := v;
      IF mo < 1 OR mo > 12 THEN
        {{raise InvalidMonth 22007}};
      END IF;
    ELSIF e IN ('MON', 'MONTH') THEN
      SELECT w.p, w.k INTO p, mo FROM korax_ora.date_word(t, p, true) w;
    ELSIF e IN ('DY', 'DAY') THEN
      SELECT w.p INTO p FROM korax_ora.date_word(t, p, false) w;
    ELSIF e = 'D' THEN
      SELECT f.p INTO p FROM korax_ora.date_field(t, p, 1, false) f;
    ELSIF e = 'DDD' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 3, false) f;
      doy := v;
      IF doy < 1 OR doy > 366 THEN
        {{raise InvalidDayOfYear 22007}};
      END IF;
    ELSIF e IN ('YYYY', 'RRRR') THEN
      SELECT f.p, f.v, f.n INTO p, v, n FROM korax_ora.date_field(t, p, 4, true) f;
      yr := v;
      IF e = 'RRRR' AND n <= 2 THEN
        yr := CASE WHEN v < 50 THEN 2000 + v ELSE 1900 + v END;
      END IF;
      IF yr = 0 OR yr < -4713 OR yr > 9999 THEN
        {{raise YearOutOfRange 22007}};
      END IF;
    ELSIF e IN ('YY', 'RR') THEN
      SELECT f.p, f.v, f.n INTO p, v, n FROM korax_ora.date_field(t, p, 4, false) f;
      yr := CASE WHEN n > 2 THEN v
                 WHEN e = 'YY' THEN extract(year FROM today)::integer / 100 * 100 + v
                 WHEN v < 50 THEN 2000 + v ELSE 1900 + v END;
      IF yr = 0 THEN
        {{raise YearOutOfRange 22007}};
      END IF;
    ELSIF e = 'HH24' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      hr := v;
      IF hr > 23 THEN
        {{raise Hour24OutOfRange 22007}};
      END IF;
    ELSIF e IN ('HH', 'HH12') THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      hr := v;
      twelve := true;
      IF hr < 1 OR hr > 12 THEN
        {{raise Hour12OutOfRange 22007}};
      END IF;
    ELSIF e = 'MI' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      mi := v;
      IF mi > 59 THEN
        {{raise MinutesOutOfRange 22007}};
      END IF;
    ELSIF e = 'SS' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      se := v;
      IF se > 59 THEN
        {{raise SecondsOutOfRange 22007}};
      END IF;
    ELSIF e = 'J' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 7, false) f;
      jd := v;
      IF jd < 1 OR jd > 5373484 THEN
        {{raise JulianOutOfRange 22007}};
      END IF;
    ELSIF e = 'SSSSS' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 5, false) f;
      sssss := v;
      IF sssss > 86399 THEN
        {{raise SecondsOfDayOutOfRange 22007}};
      END IF;
    ELSIF e IN ('IYYY', 'IW', 'WW', 'Q') THEN
      -- weeks, quarters and ISO years do not say which day it is
      {{raise FormatCodeNotForInput 22007}};
    ELSIF e IN ('AM', 'PM', 'A.M.', 'P.M.') THEN
      WHILE p <= length(t) AND substr(t, p, 1) ~ '\s' LOOP
        p := p + 1;
      END LOOP;
      twelve := true;
      IF upper(substr(t, p, 4)) IN ('A.M.', 'P.M.') THEN
        pm := upper(substr(t, p, 1)) = 'P';
        p := p + 4;
      ELSIF upper(substr(t, p, 2)) IN ('AM', 'PM') THEN
        pm := upper(substr(t, p, 1)) = 'P';
        p := p + 2;
      ELSE
        {{raise MeridianRequired 22007}};
      END IF;
    END IF;
  END LOOP;
  WHILE p <= length(t) AND substr(t, p, 1) ~ '\s' LOOP
    p := p + 1;
  END LOOP;
  IF p <= length(t) THEN
    {{raise DatePictureEnds 22007}};
  END IF;
  IF twelve THEN
    hr := CASE WHEN hr = 12 THEN 0 ELSE hr END + CASE WHEN pm THEN 12 ELSE 0 END;
  END IF;
  IF sssss IS NOT NULL THEN
    hr := sssss / 3600;
    mi := sssss / 60 % 60;
    se := sssss % 60;
  END IF;
  IF jd IS NOT NULL THEN
    -- Julian day 2415019 is 30/12/1899
    RETURN korax_ora.date_value(make_timestamp(1899, 12, 30, hr, mi, se) + (jd - 2415019) * interval '1 day');
  END IF;
  IF doy > 0 THEN
    RETURN korax_ora.date_value(make_timestamp(yr, 1, 1, hr, mi, se) + (doy - 1) * interval '1 day');
  END IF;
  IF dy > extract(day FROM make_date(yr, mo, 1) + interval '1 month' - interval '1 day') THEN
    {{raise DateNotValidForMonth 22007}};
  END IF;
  RETURN korax_ora.date_value(make_timestamp(yr, mo, dy, hr, mi, se));
END
$f$;
-- The model itself when every element is one the embedded server writes, ORA-01821 otherwise
-- (PostgreSQL's to_char copies what it does not know). IMMUTABLE: a constant model is checked
-- once, when the statement is planned.
CREATE FUNCTION korax_ora.checked_date_model(m text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  i integer := 1;
  k integer;
  rest text;
  e text;
  found boolean;
  elements text[] := ARRAY['FM', 'SSSSS', 'IYYY', 'IW', 'WW', 'Q', 'J', 'MONTH', 'MON', 'MM', 'MI', 'DAY', 'DDD',
                           'DD', 'DY', 'D', 'YYYY', 'YY', 'RRRR', 'RR', 'HH24', 'HH12', 'HH', 'SS', 'AM', 'PM',
                           'A.M.', 'P.M.'];
BEGIN
  WHILE i <= length(m) LOOP
    rest := upper(substr(m, i));
    IF left(rest, 1) = '"' THEN
      k := strpos(substr(m, i + 1), '"');
      IF k = 0 THEN
        {{raise DateFormatNotRecognized 22007}};
      END IF;
      i := i + k + 1;
    ELSIF left(rest, 1) !~ '[A-Z]' THEN
      i := i + 1;
    ELSE
      found := false;
      FOREACH e IN ARRAY elements LOOP
        IF left(rest, length(e)) = e THEN
          found := true;
          i := i + length(e);
          EXIT;
        END IF;
      END LOOP;
      IF NOT found THEN
        {{raise DateFormatNotRecognized 22007}};
      END IF;
    END IF;
  END LOOP;
  RETURN m;
END
$f$;
