-- Text read as a date in the session's NLS date format, and TO_CHAR of every type
-- (after korax_ora.to_date, which they build on).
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
-- A whole number is exact: PostgreSQL would take it to double precision, its preferred number type.
CREATE FUNCTION korax_ora.to_char(n bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT n::text $f$;
CREATE FUNCTION korax_ora.to_char(d timestamp) RETURNS text LANGUAGE sql STABLE AS $f$ SELECT korax_ora.text(d) $f$;
-- D and G are the session's decimal character and group separator, or those a third argument
-- names (korax_ora.numeric_characters).
-- A number in scientific notation: one digit, `decimals` after '.', the exponent in two digits
-- at least ('1.2E+02'). PostgreSQL's EEEE is not used: it writes 9.96 as '10.0e+00' and refuses FM.
CREATE FUNCTION korax_ora.scientific(n numeric, decimals integer) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  e integer := CASE WHEN n = 0 THEN 0 ELSE floor(log(abs(n)))::integer END;
  mantissa numeric := round(abs(n) / 10::numeric ^ e, decimals);
BEGIN
  IF mantissa >= 10 THEN
    e := e + 1;
    mantissa := round(abs(n) / 10::numeric ^ e, decimals);
  END IF;
  RETURN CASE WHEN n < 0 THEN '-' ELSE '' END || mantissa::text || CASE WHEN e < 0 THEN 'E-' ELSE 'E+' END
         || CASE WHEN abs(e) < 10 THEN '0' ELSE '' END || abs(e)::text;
END
$f$;
-- Models of one element, FM before it at most: TM and TM9 (the number's shortest text), TME
-- (scientific notation with the digits the number has), RN
-- (Roman numerals, 1 to 3999 in fifteen places) and X (hexadecimal, 0s before it for leading
-- zeros, else a leading blank outside FM); NULL for any other model.
CREATE FUNCTION korax_ora.number_form(n numeric, m text) RETURNS text LANGUAGE plpgsql STABLE AS $f$
DECLARE
  fill boolean := m ~* '^FM';
  d text := regexp_replace(m, '^[Ff][Mm]', '');
  w numeric := round(n);
  significant text := rtrim(ltrim(replace(trim_scale(abs(n))::text, '.', ''), '0'), '0');
  zeros integer;
  width integer;
  h text;
BEGIN
  IF upper(d) IN ('TM', 'TM9') THEN
    RETURN korax_ora.text(n);
  ELSIF upper(d) = 'TME' THEN
    RETURN korax_ora.scientific(n, greatest(length(significant) - 1, 0));
  ELSIF upper(d) = 'RN' THEN
    IF w < 1 OR w > 3999 THEN
      RETURN repeat('#', 15);
    END IF;
    h := btrim(to_char(w, 'RN'));
    h := CASE WHEN left(d, 1) = 'r' THEN lower(h) ELSE h END;
    RETURN CASE WHEN fill THEN h ELSE lpad(h, 15) END;
  ELSIF d ~ '^0*[Xx]+$' THEN
    zeros := length(substring(d from '^0*'));
    width := length(d) + CASE WHEN zeros = 0 AND NOT fill THEN 1 ELSE 0 END;
    IF w < 0 OR w >= 9223372036854775807 THEN
      RETURN repeat('#', width);
    END IF;
    h := to_hex(w::bigint);
    h := CASE WHEN substr(d, zeros + 1, 1) = 'X' THEN upper(h) ELSE h END;
    IF length(h) > length(d) THEN
      RETURN repeat('#', width);
    END IF;
    RETURN CASE WHEN zeros > 0 THEN lpad(h, length(d), '0') WHEN fill THEN h ELSE lpad(h, width) END;
  END IF;
  RETURN NULL;
END
$f$;
CREATE FUNCTION korax_ora.is_number_form(m text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $f$
  SELECT regexp_replace(m, '^[Ff][Mm]', '') ~* '^(TM[9E]?|RN|0*X+)$'
$f$;
-- The number models the embedded server writes: FM, 9, 0, the point and the group
-- separator, written or as D and G, V, $, and the sign as S first or last, MI or PR last, or
-- a model of one element above; any other is ORA-01481. Returns the model's digits, without
-- FM, sign and $ ('' for a model of one element).
CREATE FUNCTION korax_ora.number_model(m text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  d text := regexp_replace(regexp_replace(m, '^[Ff][Mm]', ''), '^[Ss]|([Ss]|[Mm][Ii]|[Pp][Rr])$', '');
BEGIN
  IF korax_ora.is_number_form(m) THEN
    RETURN '';
  END IF;
  IF d !~ '^[90.,DGdgVv$]*([Ee]{4})?$' OR d ~ '\$.*\$' OR d ~* 'V.*[.DV]|[.D].*V'
     OR (d ~* 'E{4}$' AND d !~ '^[9]+([.Dd][90]*)?[Ee]{4}$') THEN
    {{raise InvalidNumberFormat 22023}};
  END IF;
  RETURN replace(d, '$', '');
END
$f$;
-- $: the dollar sign just before the digits written ('#'s where they do not fit).
CREATE FUNCTION korax_ora.with_dollar(body text, dollar boolean) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN NOT dollar THEN body
              WHEN strpos(body, '#') > 0 THEN body || '#'
              ELSE regexp_replace(body, '^( *)', '\1$') END
$f$;
-- The digits of the number's magnitude, with the blank kept for a leading minus, placed with
-- the sign as the model's S, MI or PR asks; '#'s where the digits do not fit.
CREATE FUNCTION korax_ora.number_signed(body text, m text, negative boolean) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  WITH p AS (
    SELECT m ~* '^FM' AS fill,
           CASE WHEN m ~* '^(FM)?S' THEN 'S' WHEN m ~* 'S$' THEN 'T' WHEN m ~* 'MI$' THEN 'M'
                WHEN m ~* 'PR$' THEN 'P' ELSE '' END AS kind,
           ltrim(body, ' ') AS digits)
  SELECT CASE
    WHEN strpos(body, '#') > 0 THEN repeat('#', length(body) + CASE WHEN kind = 'P' THEN 1 ELSE 0 END)
    ELSE CASE WHEN fill THEN s ELSE lpad(s, length(body) + CASE WHEN kind = 'P' THEN 1 ELSE 0 END) END
  END
  FROM p, LATERAL (SELECT CASE kind
    WHEN 'S' THEN CASE WHEN negative THEN '-' ELSE '+' END || digits
    WHEN 'T' THEN digits || CASE WHEN negative THEN '-' ELSE '+' END
    WHEN 'M' THEN digits || CASE WHEN negative THEN '-' WHEN fill THEN '' ELSE ' ' END
    WHEN 'P' THEN CASE WHEN negative THEN '<' || digits || '>' WHEN fill THEN digits ELSE digits || ' ' END
    ELSE CASE WHEN negative THEN '-' ELSE '' END || digits END AS s) w
$f$;
CREATE FUNCTION korax_ora.to_char(n numeric, m text, nls text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN nls IS NULL OR m IS NULL OR n IS NULL THEN NULL
              WHEN korax_ora.is_number_form(m) THEN korax_ora.number_form(n, m)
              ELSE korax_ora.number_signed(korax_ora.with_dollar(
                     CASE WHEN d ~* 'E{4}$'
                          THEN ' ' || translate(korax_ora.scientific(abs(n), coalesce(length(substring(d from '[.Dd]([90]*)[Ee]{4}$')), 0)),
                                                '.', CASE WHEN d ~* 'D' THEN left(nls, 1) ELSE '.' END)
                          WHEN d ~* '[DG]'
                          THEN translate(to_char(abs(n), fm || translate(d, 'DGdg', '.,.,')), '.,', nls)
                          ELSE to_char(abs(n), fm || d) END, strpos(m, '$') > 0),
                     m, n < 0 AND (d ~* 'E{4}$' OR round(abs(n), coalesce(length(substring(d from '[.DdVv]([90]*)$')), 0)) <> 0)) END
  FROM (SELECT korax_ora.number_model(m) AS d, coalesce(substring(m from '^[Ff][Mm]'), '') AS fm) z
$f$;
CREATE FUNCTION korax_ora.to_char(n double precision, m text, nls text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.to_char(n::text::numeric, m, nls)
$f$;
CREATE FUNCTION korax_ora.to_char(n bigint, m text, nls text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT korax_ora.to_char(n::numeric, m, nls)
$f$;
CREATE FUNCTION korax_ora.to_char(n numeric, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char(n, m, korax_ora.nls_numeric_characters())
$f$;
CREATE FUNCTION korax_ora.to_char(n double precision, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char(n::text::numeric, m)
$f$;
CREATE FUNCTION korax_ora.to_char(n bigint, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char(n::numeric, m)
$f$;
-- Oracle writes SSSSS (seconds past midnight) in five digits, PostgreSQL without zeros.
CREATE FUNCTION korax_ora.to_char_date(d timestamp, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT nullif(to_char(d, korax_ora.pg_date_model(
           regexp_replace(korax_ora.checked_date_model(m), 'SSSSS', '"' || lpad(extract(epoch FROM d - date_trunc('day', d))::integer::text, 5, '0') || '"',
                          'gi'))), '')
$f$;
CREATE FUNCTION korax_ora.to_char(d timestamp, m text) RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.to_char_date(d, m)
$f$;
