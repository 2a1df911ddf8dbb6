-- RAISE_APPLICATION_ERROR(-20nnn, text): the block fails with ORA-20nnn and the text.
CREATE PROCEDURE korax_ora.raise_application_error(code numeric, message text) LANGUAGE plpgsql AS $f$
BEGIN
  IF code IS NULL OR code > -20000 OR code < -20999 THEN
    RAISE EXCEPTION USING MESSAGE = replace({{out of range}}, '%1', coalesce(korax_ora.text(code), '')),
                          ERRCODE = 'P0001';
  END IF;
  RAISE EXCEPTION USING MESSAGE = 'ORA-' || lpad((-trunc(code))::text, 5, '0') || ': ' || coalesce(message, ''),
                        ERRCODE = 'P0001';
END
$f$;
GRANT EXECUTE ON PROCEDURE korax_ora.raise_application_error(numeric, text) TO PUBLIC;
