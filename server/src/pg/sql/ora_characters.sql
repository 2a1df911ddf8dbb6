-- INITCAP, ASCII, TRANSLATE and TRIM as Oracle gives them: '' is NULL, any NULL argument NULL.
CREATE FUNCTION korax_ora.initcap(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT nullif(initcap(s), '')
$f$;
-- The first character's code in AL32UTF8: its UTF-8 bytes as one number ('á' is 50081).
CREATE FUNCTION korax_ora.ascii(s text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN s = '' THEN NULL
              ELSE (SELECT sum(get_byte(b, i) * power(256::numeric, length(b) - 1 - i))
                    FROM (SELECT convert_to(left(s, 1), 'UTF8') AS b) c, generate_series(0, length(b) - 1) i) END
$f$;
CREATE FUNCTION korax_ora.translate(s text, f text, t text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT nullif(translate(s, f, t), '')
$f$;
-- The text of a number or a date CAST to n characters, which Oracle never cuts.
CREATE FUNCTION korax_ora.fit_text(s text, n numeric) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF length(s) > n THEN
    {{raise DataValueOutOfRange 22001}};
  END IF;
  RETURN s;
END
$f$;
-- side is LEADING, TRAILING or BOTH; the set is one character.
CREATE FUNCTION korax_ora.trim(side text, c text, s text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF c IS NULL OR s IS NULL OR c = '' OR s = '' THEN
    RETURN NULL;
  END IF;
  IF length(c) <> 1 THEN
    {{raise TrimSetLength 22023}};
  END IF;
  IF side = 'LEADING' THEN
    RETURN nullif(ltrim(s, c), '');
  ELSIF side = 'TRAILING' THEN
    RETURN nullif(rtrim(s, c), '');
  END IF;
  RETURN nullif(btrim(s, c), '');
END
$f$;
