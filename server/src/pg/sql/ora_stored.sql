-- What a VARCHAR2(n) or CHAR(n) column receives: at most n characters, else ORA-12899 naming
-- the column and both lengths. Plain SQL that PostgreSQL inlines into the INSERT or UPDATE;
-- only a value too long calls the procedure that raises.
CREATE FUNCTION korax_ora.value_too_large(t text, maximum integer, col text) RETURNS text LANGUAGE plpgsql AS $f$
BEGIN
  RAISE EXCEPTION USING MESSAGE = replace(replace(replace({{value too large}}, '%1', col),
                                          '%2', char_length(t)::text), '%3', maximum::text),
                        ERRCODE = '22001';
END
$f$;
CREATE FUNCTION korax_ora.stored_text(t text, maximum integer, col text) RETURNS text LANGUAGE sql VOLATILE AS $f$
  SELECT CASE WHEN t IS NULL OR char_length(t) <= maximum THEN nullif(t, '') ELSE korax_ora.value_too_large(t, maximum, col) END
$f$;
