-- PKG_ERRO.MENSAGEM_ERRO: the server's message for the first ORA code of a text.
CREATE FUNCTION korax.pkg_erro__mensagem_erro(p_texto TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE STRICT SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  m TEXT[];
  codigo INTEGER;
  mensagem TEXT;
  resto TEXT;
BEGIN
  -- The first "ORA-nnnnn" of the text decides.
  m := regexp_match(p_texto, 'ORA-([0-9]{5})(.*)$', 's');
  IF m IS NULL THEN
    RETURN p_texto;
  END IF;
  codigo := m[1]::INTEGER;
  SELECT e.mensagem INTO mensagem FROM korax_srv.mensagem_erro e WHERE e.codigo = m[1]::INTEGER;
  IF FOUND THEN
    RETURN mensagem;
  END IF;
  IF codigo BETWEEN 20000 AND 20999 THEN
    -- An application error's own first line is already meant for the user.
    resto := m[2];
    IF left(resto, 1) = ':' THEN
      resto := substr(resto, 2);
    END IF;
    resto := ltrim(resto, ' ');
    RETURN substring(resto FROM '^[^' || chr(13) || chr(10) || ']*');
  END IF;
  RETURN p_texto;
END
$f$
