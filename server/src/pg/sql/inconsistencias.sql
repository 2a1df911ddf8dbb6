-- PKG_INCONSISTENCIA_CONTABIL: a posting's inconsistencies recorded, and the findings of a failed
-- posting kept past its rollback.
CREATE FUNCTION korax_fis.pkg_inconsistencia_contabil__guarda_pendentes(p_achados TEXT)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM korax.start_session();
  INSERT INTO pg_temp.korax_inconsistencia_pendente
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT (e.v->>'codigo_empresa')::BIGINT, (e.v->>'data')::TIMESTAMP, (e.v->>'chave')::BIGINT,
         e.v->>'especie', e.v->>'documento', e.v->>'descricao_erro'
    FROM json_array_elements(p_achados::json) WITH ORDINALITY AS e(v, n)
   ORDER BY e.n;
END
$f$;
CREATE PROCEDURE korax_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM korax.start_session();
  INSERT INTO pg_temp.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT codigo_empresa, data, chave,
         korax_ora.stored_text(especie, 60, '"KORAX_FIS"."INCONSISTENCIA_CONTABILIZACAO"."ESPECIE"'),
         korax_ora.stored_text(documento, 60, '"KORAX_FIS"."INCONSISTENCIA_CONTABILIZACAO"."DOCUMENTO"'),
         korax_ora.stored_text(descricao_erro, 4000,
                               '"KORAX_FIS"."INCONSISTENCIA_CONTABILIZACAO"."DESCRICAO_ERRO"')
    FROM pg_temp.korax_inconsistencia_pendente ORDER BY ordem;
  -- Written: a second call records nothing twice.
  DELETE FROM pg_temp.korax_inconsistencia_pendente;
END
$f$;
CREATE PROCEDURE korax_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM korax.start_session();
  DELETE FROM pg_temp.korax_inconsistencia_pendente;
  DELETE FROM pg_temp.inconsistencia_contabilizacao;
END
$f$;
-- Online accounting posting of one document. This server keeps no ledger: the posting always
-- fails with the given finding, which travels in the error's DETAIL so that the client keeps it
-- once the failed statement has been rolled back (as Oracle's autonomous logging would).
CREATE PROCEDURE korax_fis.pkg_inconsistencia_contabil__contabiliza_documento(
  p_empresa NUMERIC, p_chave NUMERIC, p_especie TEXT, p_documento TEXT, p_descricao TEXT)
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  RAISE EXCEPTION USING
    MESSAGE = 'ORA-20100: CTB_ONLINE - Inconsistências na contabilização online do documento '
              || coalesce(p_documento, ''),
    DETAIL = 'korax-pendente:' || json_build_array(json_build_object(
      'codigo_empresa', coalesce(trunc(p_empresa)::bigint, korax.pkg_korax__get_empresa(), 0),
      'data', date_trunc('day', korax.sysdate()),
      'chave', trunc(p_chave)::bigint,
      'especie', coalesce(p_especie, ''),
      'documento', coalesce(p_documento, ''),
      'descricao_erro', coalesce(p_descricao, '')))::text;
END
$f$;
-- Online posting of every document waiting for it: each runs into its recorded finding.
CREATE PROCEDURE korax_fis.pkg_inconsistencia_contabil__contabiliza_pendentes()
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  achados JSON;
  n BIGINT;
BEGIN
  -- Owner's rights: the caller's role first, or the findings would carry the plant's rows.
  PERFORM korax.check_plant_access();
  SELECT json_agg(json_build_object('codigo_empresa', codigo_empresa, 'data', data,
                  'chave', chave, 'especie', especie, 'documento', documento,
                  'descricao_erro', descricao_erro) ORDER BY id_contabilizacao_pendente),
         count(*)
    INTO achados, n
    FROM korax_fis.contabilizacao_pendente;
  IF n = 0 THEN
    RETURN;
  END IF;
  RAISE EXCEPTION USING
    MESSAGE = 'ORA-20100: CTB_ONLINE - Inconsistências na contabilização online de '
              || n || ' documentos pendentes',
    DETAIL = 'korax-pendente:' || achados::text;
END
$f$
