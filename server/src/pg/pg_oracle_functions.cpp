#include "pg_oracle_functions.h"

#include "pg_connection.h"

#include "dialect/ora_errors.h"

namespace korax::server::pg {

namespace {

// RAISE of an Oracle error with the server's own text of it.
std::string raise(Ora code, const char *sqlState)
{
    std::string text = oraError(code).what();
    std::string quoted;
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return "RAISE EXCEPTION USING MESSAGE = '" + quoted + "', ERRCODE = '" + sqlState + "'";
}

std::string settings()
{
    return R"(
CREATE FUNCTION korax_ora.nls_date_format() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT coalesce(nullif(current_setting('korax.nls_date_format', true), ''), 'DD-MON-RR')
$f$;
CREATE FUNCTION korax_ora.nls_numeric_characters() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT coalesce(nullif(current_setting('korax.nls_numeric_characters', true), ''), '.,')
$f$;
-- An Oracle date model in PostgreSQL's words: the RR years read as YY (nearest to 2020).
CREATE FUNCTION korax_ora.pg_date_model(m text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT replace(replace(replace(replace(m, 'RRRR', 'YYYY'), 'rrrr', 'yyyy'), 'RR', 'YY'), 'rr', 'yy')
$f$;
CREATE FUNCTION korax_ora.user_name() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT upper(session_user::text)
$f$;
)";
}

std::string conversions()
{
    return R"(
CREATE FUNCTION korax_ora.text(t text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT nullif(t, '')
$f$;
-- No trailing zeros, no zero before the point (.5), the session's decimal character.
CREATE FUNCTION korax_ora.text(n numeric) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT translate(regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.'), '.',
                   left(korax_ora.nls_numeric_characters(), 1))
$f$;
-- 15 significant digits, what a double holds for sure.
CREATE FUNCTION korax_ora.text(n double precision) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.text(n::numeric)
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
      )" + raise(Ora::InvalidNumber, "22P02") + R"(;
    END IF;
    s := replace(s, d, '.');
  END IF;
  IF s !~ '^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$' THEN
    )" + raise(Ora::InvalidNumber, "22P02") + R"(;
  END IF;
  -- Beyond what the embedded server's numbers hold: an overflow, not a number.
  IF abs(s::numeric) > 1.7976931348623157e308 THEN
    )" + raise(Ora::NumericOverflow, "22003") + R"(;
  END IF;
  RETURN s::numeric;
END
$f$;
-- Oracle's dates run from 4712 BC to 9999.
CREATE FUNCTION korax_ora.date_value(d timestamp) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF d >= '10000-01-01'::timestamp OR d < '4712-01-01 BC'::timestamp THEN
    )" + raise(Ora::YearOutOfRange, "22008") + R"(;
  END IF;
  RETURN d;
END
$f$;
-- A date moved by days; a move past Oracle's range is refused before PostgreSQL's intervals
-- overflow. Plain SQL, so that PostgreSQL inlines it into the statements that read rows by it;
-- the error is raised by a function the planner never evaluates ahead of time.
CREATE FUNCTION korax_ora.year_out_of_range() RETURNS timestamp LANGUAGE plpgsql STABLE AS $f$
BEGIN
  )" + raise(Ora::YearOutOfRange, "22008") + R"(;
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
    )" + raise(Ora::InputTooShort, "22007") + R"(;
  END IF;
  IF signed AND substr(t, p, 1) IN ('-', '+') THEN
    negative := substr(t, p, 1) = '-';
    p := p + 1;
  END IF;
  IF p > length(t) OR substr(t, p, 1) !~ '[0-9]' THEN
    )" + raise(Ora::NonNumericCharacter, "22007") + R"(;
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
    )" + raise(Ora::InputTooShort, "22007") + R"(;
  END IF;
  IF months THEN
    )" + raise(Ora::InvalidMonth, "22007") + R"(;
  END IF;
  )" + raise(Ora::InvalidDayOfWeek, "22007") + R"(;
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
  elements text[] := ARRAY['FM', 'MONTH', 'MON', 'MM', 'MI', 'DAY', 'DDD', 'DD', 'DY', 'D', 'YYYY', 'YY', 'RRRR',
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
        )" + raise(Ora::DateFormatNotRecognized, "22007") + R"(;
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
        )" + raise(Ora::DateFormatNotRecognized, "22007") + R"(;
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
        )" + raise(Ora::InputTooShort, "22007") + R"(;
      END IF;
      CONTINUE WHEN substr(t, p, 1) ~ '[0-9]';
      IF substr(t, p, 1) ~ '[A-Za-z]' THEN
        )" + raise(Ora::LiteralDoesNotMatchFormat, "22007") + R"(;
      END IF;
      WHILE p <= length(t) AND substr(t, p, 1) !~ '[A-Za-z0-9]' AND substr(t, p, 1) !~ '\s' LOOP
        p := p + 1;
      END LOOP;
    ELSIF e = 'DD' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      dy := v;
      IF dy < 1 OR dy > 31 THEN
        )" + raise(Ora::InvalidDayOfMonth, "22007") + R"(;
      END IF;
    ELSIF e = 'MM' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      mo := v;
      IF mo < 1 OR mo > 12 THEN
        )" + raise(Ora::InvalidMonth, "22007") + R"(;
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
        )" + raise(Ora::InvalidDayOfYear, "22007") + R"(;
      END IF;
    ELSIF e IN ('YYYY', 'RRRR') THEN
      SELECT f.p, f.v, f.n INTO p, v, n FROM korax_ora.date_field(t, p, 4, true) f;
      yr := v;
      IF e = 'RRRR' AND n <= 2 THEN
        yr := CASE WHEN v < 50 THEN 2000 + v ELSE 1900 + v END;
      END IF;
      IF yr = 0 OR yr < -4713 OR yr > 9999 THEN
        )" + raise(Ora::YearOutOfRange, "22007") + R"(;
      END IF;
    ELSIF e IN ('YY', 'RR') THEN
      SELECT f.p, f.v, f.n INTO p, v, n FROM korax_ora.date_field(t, p, 4, false) f;
      yr := CASE WHEN n > 2 THEN v
                 WHEN e = 'YY' THEN extract(year FROM today)::integer / 100 * 100 + v
                 WHEN v < 50 THEN 2000 + v ELSE 1900 + v END;
      IF yr = 0 THEN
        )" + raise(Ora::YearOutOfRange, "22007") + R"(;
      END IF;
    ELSIF e = 'HH24' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      hr := v;
      IF hr > 23 THEN
        )" + raise(Ora::Hour24OutOfRange, "22007") + R"(;
      END IF;
    ELSIF e IN ('HH', 'HH12') THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      hr := v;
      twelve := true;
      IF hr < 1 OR hr > 12 THEN
        )" + raise(Ora::Hour12OutOfRange, "22007") + R"(;
      END IF;
    ELSIF e = 'MI' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      mi := v;
      IF mi > 59 THEN
        )" + raise(Ora::MinutesOutOfRange, "22007") + R"(;
      END IF;
    ELSIF e = 'SS' THEN
      SELECT f.p, f.v INTO p, v FROM korax_ora.date_field(t, p, 2, false) f;
      se := v;
      IF se > 59 THEN
        )" + raise(Ora::SecondsOutOfRange, "22007") + R"(;
      END IF;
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
        )" + raise(Ora::MeridianRequired, "22007") + R"(;
      END IF;
    END IF;
  END LOOP;
  WHILE p <= length(t) AND substr(t, p, 1) ~ '\s' LOOP
    p := p + 1;
  END LOOP;
  IF p <= length(t) THEN
    )" + raise(Ora::DatePictureEnds, "22007") + R"(;
  END IF;
  IF twelve THEN
    hr := CASE WHEN hr = 12 THEN 0 ELSE hr END + CASE WHEN pm THEN 12 ELSE 0 END;
  END IF;
  IF doy > 0 THEN
    RETURN korax_ora.date_value(make_timestamp(yr, 1, 1, hr, mi, se) + (doy - 1) * interval '1 day');
  END IF;
  IF dy > extract(day FROM make_date(yr, mo, 1) + interval '1 month' - interval '1 day') THEN
    )" + raise(Ora::DateNotValidForMonth, "22007") + R"(;
  END IF;
  RETURN korax_ora.date_value(make_timestamp(yr, mo, dy, hr, mi, se));
END
$f$;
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
CREATE FUNCTION korax_ora.to_char(d timestamp) RETURNS text LANGUAGE sql STABLE AS $f$ SELECT korax_ora.text(d) $f$;
-- D and G are the session's decimal character and group separator.
CREATE FUNCTION korax_ora.to_char(n numeric, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN m ~* '[DG]'
              THEN translate(to_char(n, translate(m, 'DGdg', '.,.,')), '.,', korax_ora.nls_numeric_characters())
              ELSE to_char(n, m) END
$f$;
CREATE FUNCTION korax_ora.to_char(n double precision, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char(n::numeric, m)
$f$;
CREATE FUNCTION korax_ora.to_char_date(d timestamp, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT nullif(to_char(d, korax_ora.pg_date_model(m)), '')
$f$;
CREATE FUNCTION korax_ora.to_char(d timestamp, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char_date(d, m)
$f$;
)";
}

std::string numbers()
{
    return R"(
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
)";
}

std::string texts()
{
    return R"(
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
CREATE FUNCTION korax_ora.chr(n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT chr(trunc(n)::integer)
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
    )" + raise(Ora::ArgumentOutOfRange, "22003") + R"(;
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
)";
}

std::string dates()
{
    return R"(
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
  ELSIF u IN ('D', 'DY', 'DAY') THEN
    RETURN date_trunc('day', d) - extract(dow FROM d)::integer * interval '1 day';
  END IF;
  )" + raise(Ora::BadPrecision, "22023") + R"(;
END
$f$;
-- ROUND(date) is the nearest midnight; with a model it truncates, as the embedded server does.
CREATE FUNCTION korax_ora.round_date(d timestamp, f text DEFAULT '') RETURNS timestamp LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN f = '' THEN korax_ora.trunc_date(d + interval '12 hours') ELSE korax_ora.trunc_date(d, f) END
$f$;
)";
}

} // namespace

void createOracleFunctions(Connection &conn)
{
    conn.exec("CREATE SCHEMA korax_ora");
    conn.exec("GRANT USAGE ON SCHEMA korax_ora TO PUBLIC");
    conn.exec(settings());
    conn.exec(conversions());
    conn.exec(numbers());
    conn.exec(texts());
    conn.exec(dates());
}

} // namespace korax::server::pg
