/*
 * Builds, as SQL text, the PostgreSQL functions that give Oracle's results, and installs them
 * through a connection. Each builder returns one batch of CREATE FUNCTION statements, and
 * createOracleFunctions runs the batches in dependency order, from session settings through
 * conversions to numbers, texts and dates. The conversions take their formats from the korax.nls_*
 * settings of the database session. Overloads on text, numeric, double precision and timestamp let
 * PostgreSQL choose a conversion by argument type. Errors come from raise(), spliced into the
 * PL/pgSQL bodies.
 */
#include "pg_oracle_functions.h"
#include "pg_oracle_sql.h"

#include "pg_connection.h"

#include "dialect/ora_errors.h"

namespace korax::server::pg {

namespace {

// current_setting with true yields NULL for a setting never made, and nullif turns an empty one
// into NULL too, so coalesce supplies the default in both cases. user_name reads session_user
// rather than current_user, so it still names the logged-in user inside a SECURITY DEFINER
// function.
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

// text writes 0.50 as .5: trim_scale drops the trailing zero, the pattern the leading one, and
// translate puts in the session's decimal character, giving ,5 under ',.'. num trims blanks from a
// text, returns NULL if nothing is left and refuses what isn't one whole number. Under a ','
// decimal, 1,5 is read as 1.5, while 1.234,5 raises InvalidNumber because of its point.
std::string conversions()
{
    // raise() yields a RAISE without its semicolon, so each splice below is followed by one. The
    // overflow test compares as numeric, which can hold 1e309, so that input gets NumericOverflow
    // rather than InvalidNumber. The date range is half open: 9999-12-31 23:59:59 passes and
    // 10000-01-01 is refused. Day counts start at 1899-12-30, so 2 is 1900-01-01 and 1.5 is noon
    // on 1899-12-31.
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
)";
}

// What reads text as a date comes after the conversions it builds on and before those
// built on it.
std::string conversionsOfText()
{
    // The to_date_nls overload for timestamps returns its argument, so a date isn't written out
    // and read back in the session's format. In to_char with a number model, D and G become '.'
    // and ',' first and the result is translated afterwards: under ',.', 1234.5 with 9G999D99
    // gives 1,234.50 and then 1.234,50. A single translate swaps both characters at once; two
    // replaces in a row would merge them.
    return R"(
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

// Unqualified trunc, round and mod in these bodies reach PostgreSQL's own functions, since
// pg_catalog is searched first by default. Without its korax_ora prefix, the call in the double
// precision mod would lose the handling of a zero divisor.
std::string numbers()
{
    // The digit count d goes through trunc before the integer cast because the cast rounds: 1.7
    // would become 2, not 1. Doubles are cast to numeric first, so that 1.005 rounded to two
    // digits gives 1.01. days_between divides seconds by 86400, so 36 hours are 1.5.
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

// Results that come out empty are turned into NULL by nullif, as Oracle doesn't tell the two
// apart. In substr and the pads, large positions and lengths are capped before the integer cast,
// which would otherwise fail on overflow.
std::string texts()
{
    // For 'ABCDE', position -2 gives substr_start 5 - 2 + 1 = 4, so substr returns 'DE'; -9
    // reaches before the text and gives 0, hence NULL. Positions from instr count from the start
    // even when it searches backwards: in 'ABCABC', 'BC' from -1 begins at least(6, 5) = 5, the
    // last place where two characters fit, finds its first match there and its second at 2.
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

// last_day adds the time of day back, so 2024-02-10 15:00 gives 2024-02-29 15:00. In add_months,
// 2024-02-29 plus 1 is the last day of March, while 2024-01-30 plus 1 stops at 2024-02-29. A move
// of more than 120000 months is replaced by 10000-01-01, which date_value refuses, before the
// integer cast could overflow.
std::string dates()
{
    // Models D, DY and DAY go back to Sunday, where dow is 0: Wednesday 2024-05-15 has dow 3 and
    // gives 2024-05-12. An unknown model raises BadPrecision. round_date adds 12 hours before it
    // cuts to midnight, so 11:59 stays on its day and 12:00 moves to the next.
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

// Needs a database without the schema: nothing here says IF NOT EXISTS or OR REPLACE for the
// schema or the functions, so a second run fails. No transaction is opened here.
void createOracleFunctions(Connection &conn)
{
    conn.exec("CREATE SCHEMA korax_ora");
    // PostgreSQL lets PUBLIC execute new functions by default, but calling one also needs USAGE on
    // its schema.
    conn.exec("GRANT USAGE ON SCHEMA korax_ora TO PUBLIC");
    // By default PostgreSQL checks the body of a LANGUAGE sql function when it is created, so what
    // it calls must already exist. That fixes the order of these batches.
    conn.exec(settings());
    conn.exec(conversions());
    conn.exec(dateModelReader());
    // to_date_nls calls korax_ora.to_date, which the model reader creates.
    conn.exec(conversionsOfText());
    conn.exec(numbers());
    conn.exec(texts());
    conn.exec(dates());
}

} // namespace korax::server::pg
