-- TO_NUMBER(text, model): digits 9 and 0, the group separator G (or ','), the decimal character
-- D (or '.'), FM, a sign S first or last, MI last; G and D are the session's NLS numeric
-- characters, or those a third argument names (korax_ora.numeric_characters). No more digits
-- than the model has on either side of the decimal character.
CREATE FUNCTION korax_ora.num(t text, m text, nls text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  model text := upper(m);
  s text := btrim(t, ' ');
  whole_digits integer := 0;
  fraction_digits integer := 0;
  has_decimal boolean := false;
  dec text := '.';
  has_group boolean := false;
  grp text := ',';
  sign_first boolean := false;
  sign_last boolean := false;
  minus_last boolean := false;
  negative boolean := false;
  in_fraction boolean := false;
  whole integer := 0;
  fraction integer := 0;
  digits text := '';
  ch text;
BEGIN
  IF s IS NULL OR s = '' OR m IS NULL OR m = '' OR nls IS NULL THEN
    RETURN NULL;
  END IF;
  IF left(model, 2) = 'FM' THEN
    model := substr(model, 3);
  END IF;
  IF left(model, 1) = 'S' THEN
    sign_first := true;
    model := substr(model, 2);
  ELSIF right(model, 1) = 'S' THEN
    sign_last := true;
    model := left(model, -1);
  ELSIF right(model, 2) = 'MI' THEN
    minus_last := true;
    model := left(model, -2);
  END IF;
  IF model = '' THEN
    {{raise InvalidNumberFormat 22023}};
  END IF;
  FOREACH ch IN ARRAY regexp_split_to_array(model, '') LOOP
    IF ch IN ('9', '0') THEN
      IF has_decimal THEN
        fraction_digits := fraction_digits + 1;
      ELSE
        whole_digits := whole_digits + 1;
      END IF;
    ELSIF ch IN ('G', ',') THEN
      IF has_decimal OR whole_digits = 0 THEN
        {{raise InvalidNumberFormat 22023}};
      END IF;
      has_group := true;
      grp := CASE WHEN ch = 'G' THEN substr(nls, 2, 1) ELSE ',' END;
    ELSIF ch IN ('D', '.') THEN
      IF has_decimal THEN
        {{raise InvalidNumberFormat 22023}};
      END IF;
      has_decimal := true;
      dec := CASE WHEN ch = 'D' THEN left(nls, 1) ELSE '.' END;
    ELSE
      {{raise InvalidNumberFormat 22023}};
    END IF;
  END LOOP;
  IF minus_last OR sign_last THEN
    IF right(s, 1) = '-' OR (sign_last AND right(s, 1) = '+') THEN
      negative := right(s, 1) = '-';
      s := left(s, -1);
    ELSIF sign_last THEN
      {{raise InvalidNumber 22P02}};
    END IF;
  ELSIF left(s, 1) = '-' OR (sign_first AND left(s, 1) = '+') THEN
    negative := left(s, 1) = '-';
    s := substr(s, 2);
  ELSIF sign_first THEN
    {{raise InvalidNumber 22P02}};
  END IF;
  FOREACH ch IN ARRAY regexp_split_to_array(s, '') LOOP
    IF ch ~ '^[0-9]$' THEN
      IF in_fraction THEN
        fraction := fraction + 1;
      ELSE
        whole := whole + 1;
      END IF;
      digits := digits || ch;
    ELSIF has_decimal AND ch = dec AND NOT in_fraction THEN
      in_fraction := true;
      digits := digits || '.';
    ELSIF has_group AND ch = grp AND NOT in_fraction AND whole > 0 THEN
      CONTINUE;
    ELSE
      {{raise InvalidNumber 22P02}};
    END IF;
  END LOOP;
  IF whole + fraction = 0 OR whole > whole_digits OR fraction > fraction_digits THEN
    {{raise InvalidNumber 22P02}};
  END IF;
  RETURN CASE WHEN negative THEN -1 ELSE 1 END * trim_scale(('0' || digits || CASE WHEN in_fraction THEN '0' ELSE '' END)::numeric);
END
$f$;
CREATE FUNCTION korax_ora.num(t text, m text) RETURNS numeric LANGUAGE sql STABLE AS $f$
  SELECT korax_ora.num(t, m, korax_ora.nls_numeric_characters())
$f$;
