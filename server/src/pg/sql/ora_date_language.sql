-- The language a TO_CHAR of a date names ('NLS_DATE_LANGUAGE = PORTUGUESE', the name bare or
-- quoted, any case): AMERICAN (ENGLISH too) or PORTUGUESE (BRAZILIAN PORTUGUESE too); any other
-- text is ORA-12702.
CREATE FUNCTION korax_ora.date_language(p text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  m text[] := regexp_match(upper(p), '^ *NLS_DATE_LANGUAGE *= *(''?)([A-Z ]*?) *\1 *$');
  name text := regexp_replace(btrim(m[2]), ' +', ' ', 'g');
BEGIN
  IF name IN ('AMERICAN', 'ENGLISH') THEN
    RETURN 'AMERICAN';
  ELSIF name IN ('PORTUGUESE', 'BRAZILIAN PORTUGUESE') THEN
    RETURN 'PORTUGUESE';
  END IF;
  {{raise BadNlsParameter 22023}};
END
$f$;
-- TO_CHAR(date, model, nls): the model's month and day names (MONTH, MON, DAY, DY, in the
-- case their letters ask) in the language nls names, written into the model as quoted text
-- before PostgreSQL's to_char writes the rest; outside FM a name is padded to its language's
-- longest.
CREATE FUNCTION korax_ora.to_char_date(d timestamp, m text, nls text) RETURNS text LANGUAGE plpgsql STABLE AS $f$
DECLARE
  months text[] := ARRAY['janeiro', 'fevereiro', 'março', 'abril', 'maio', 'junho', 'julho', 'agosto',
                         'setembro', 'outubro', 'novembro', 'dezembro'];
  month_abbreviations text[] := ARRAY['jan', 'fev', 'mar', 'abr', 'mai', 'jun', 'jul', 'ago', 'set', 'out',
                                      'nov', 'dez'];
  days text[] := ARRAY['domingo', 'segunda-feira', 'terça-feira', 'quarta-feira', 'quinta-feira',
                       'sexta-feira', 'sábado'];
  day_abbreviations text[] := ARRAY['dom', 'seg', 'ter', 'qua', 'qui', 'sex', 'sáb'];
  elements text[] := ARRAY['FM', 'SSSSS', 'IYYY', 'IW', 'WW', 'Q', 'J', 'MONTH', 'MON', 'MM', 'MI', 'DAY', 'DDD',
                           'DD', 'DY', 'D', 'YYYY', 'YY', 'RRRR', 'RR', 'HH24', 'HH12', 'HH', 'SS', 'AM', 'PM',
                           'A.M.', 'P.M.'];
  model text := '';
  fill boolean := false;
  i integer := 1;
  k integer;
  rest text;
  e text;
  word text;
BEGIN
  IF d IS NULL OR m IS NULL OR nls IS NULL THEN
    RETURN NULL;
  END IF;
  IF korax_ora.date_language(nls) = 'AMERICAN' THEN
    RETURN korax_ora.to_char_date(d, m);
  END IF;
  PERFORM korax_ora.checked_date_model(m);
  WHILE i <= length(m) LOOP
    rest := upper(substr(m, i));
    IF left(rest, 1) = '"' THEN
      k := strpos(substr(m, i + 1), '"');
      model := model || substr(m, i, k + 1);
      i := i + k + 1;
      CONTINUE;
    ELSIF left(rest, 1) !~ '[A-Z]' THEN
      model := model || substr(m, i, 1);
      i := i + 1;
      CONTINUE;
    END IF;
    FOREACH e IN ARRAY elements LOOP
      EXIT WHEN left(rest, length(e)) = e;
    END LOOP;
    word := CASE e
      WHEN 'MONTH' THEN CASE WHEN fill THEN months[extract(month FROM d)] ELSE rpad(months[extract(month FROM d)], 9) END
      WHEN 'MON' THEN month_abbreviations[extract(month FROM d)]
      WHEN 'DAY' THEN CASE WHEN fill THEN days[extract(dow FROM d) + 1] ELSE rpad(days[extract(dow FROM d) + 1], 13) END
      WHEN 'DY' THEN day_abbreviations[extract(dow FROM d) + 1]
    END;
    IF word IS NULL THEN
      fill := fill <> (e = 'FM');
      model := model || substr(m, i, length(e));
    ELSE
      -- the case of the element's first two letters: DAY upper, Day capitalised, day lower
      IF substr(m, i, 1) ~ '[A-Z]' AND substr(m, i + 1, 1) ~ '[a-z]' THEN
        word := upper(left(word, 1)) || substr(word, 2);
      ELSIF substr(m, i, 1) ~ '[A-Z]' THEN
        -- the accented letters by hand: upper() of a C database raises ASCII letters alone
        word := upper(translate(word, 'çá', 'ÇÁ'));
      END IF;
      model := model || '"' || word || '"';
    END IF;
    i := i + length(e);
  END LOOP;
  RETURN korax_ora.to_char_date(d, model);
END
$f$;
