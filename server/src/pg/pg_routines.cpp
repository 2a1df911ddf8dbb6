#include "pg_routines.h"

#include "pg_connection.h"
#include "pg_schema.h"
#include "schema.h"

#include <cctype>

namespace korax::server::pg {

namespace {

std::string lower(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Temporary tables are created by the connection's own user: they are its to read and write.
std::string startSession()
{
    std::string body;
    for (const SessionTable &table : sessionTables()) {
        const std::string name = lower(table.name);
        body += "  IF to_regclass('pg_temp." + name + "') IS NULL THEN\n"
                "    CREATE TEMP TABLE " + name + " (" + postgresDdl(table.columns) + ");\n"
                "  END IF;\n";
    }
    body += "  IF to_regclass('pg_temp.korax_inconsistencia_pendente') IS NULL THEN\n"
            "    CREATE TEMP TABLE korax_inconsistencia_pendente (ordem BIGSERIAL,"
            " LIKE pg_temp.inconsistencia_contabilizacao);\n"
            "  END IF;\n";
    return "CREATE FUNCTION korax.start_session() RETURNS void LANGUAGE plpgsql"
           " SET search_path = pg_catalog, pg_temp AS $f$\nBEGIN\n" + body + "END\n$f$";
}

const char *kSysdate = R"(
CREATE FUNCTION korax.sysdate() RETURNS timestamp LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $f$
  SELECT statement_timestamp()::timestamp
         + coalesce((SELECT valor::double precision FROM korax_srv.configuracao
                      WHERE nome = 'clock_offset_days'), 0) * interval '1 day'
$f$)";

const char *kSession = R"(
CREATE PROCEDURE korax.set_nls_parameters() LANGUAGE sql AS $f$
  SELECT set_config('korax.nls_date_format', 'DD/MM/YYYY', false),
         set_config('korax.nls_numeric_characters', ',.', false)
$f$;
CREATE PROCEDURE korax.pkg_korax__set_empresa(p_codigo NUMERIC) LANGUAGE sql AS $f$
  SELECT set_config('korax.empresa', coalesce(trunc(p_codigo)::bigint::text, ''), false)
$f$;
CREATE FUNCTION korax.pkg_korax__get_empresa() RETURNS BIGINT LANGUAGE sql STABLE AS $f$
  SELECT nullif(current_setting('korax.empresa', true), '')::bigint
$f$)";

const char *kMensagemErro = R"(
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
$f$)";

const char *kInconsistencias = R"(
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
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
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
$f$)";

// In stock at T: entered on or before T and not yet left at T.
const char *kSaldoAnterior = R"(
CREATE FUNCTION korax_pcp.pkg_inventario__ppl_saldo_anterior(p_inventario NUMERIC, p_opcao NUMERIC)
RETURNS TABLE (id_inventario BIGINT, id_inventario_produto BIGINT, codigo_produto BIGINT,
               descricao_produto VARCHAR(120), peso_estoque DOUBLE PRECISION,
               quantidade_estoque BIGINT)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  opcao BIGINT := coalesce(trunc(p_opcao)::bigint, 0);
  almoxarifado BIGINT;
  base TIMESTAMP;
  fim TIMESTAMP;
  estoque TIMESTAMP;
BEGIN
  -- Owner's rights: the caller's role first.
  PERFORM korax.check_plant_access();
  IF opcao NOT IN (0, 1) THEN
    RAISE EXCEPTION 'ORA-20001: PPL_SALDO_ANTERIOR: opção % inválida (0 = todos os produtos, 1 = somente com saldo)', opcao;
  END IF;
  IF p_inventario IS NULL THEN
    RETURN;
  END IF;
  SELECT i.codigo_almoxarifado, i.data_base_estoque, i.data_fim_contagem
    INTO almoxarifado, base, fim
    FROM korax_pcp.inventario i WHERE i.id_inventario = trunc(p_inventario)::bigint;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  -- The stock base date; else the end of the day before the count ended; else now.
  estoque := coalesce(base, date_trunc('day', fim) + (0.99999 - 1) * interval '1 day', korax.sysdate());
  RETURN QUERY
    SELECT ip.id_inventario, ip.id_inventario_produto, p.codigo_produto, p.descricao,
           -- weights carry at most a few decimals: no binary noise of the sum
           round(coalesce(sum(l.peso), 0)::numeric, 6)::double precision,
           count(l.id_lote_entrada)
      FROM korax_pcp.inventario_produto ip
      LEFT JOIN korax_ven.produto p ON p.sequencial_produto = ip.sequencial_produto
      LEFT JOIN korax_pcp.lote_entrada l
             ON l.sequencial_produto = ip.sequencial_produto
            AND l.codigo_almoxarifado = almoxarifado
            AND l.data_movimentacao_entrada <= estoque
            AND (l.data_movimentacao_saida IS NULL OR l.data_movimentacao_saida > estoque)
     WHERE ip.id_inventario = trunc(p_inventario)::bigint
     GROUP BY ip.id_inventario_produto, ip.id_inventario, p.codigo_produto, p.descricao
    HAVING opcao = 0 OR count(l.id_lote_entrada) > 0
     ORDER BY ip.id_inventario_produto;
END
$f$)";

std::string roleRoutines(const std::string &crypt)
{
    return R"(
CREATE FUNCTION korax.role_enabled(p_papel TEXT) RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  tabela OID := to_regclass('pg_temp.korax_papel_ativo');
  sim BOOLEAN;
BEGIN
  -- Only this server's own table counts: one the user made himself proves nothing.
  IF tabela IS NULL OR (SELECT relowner FROM pg_class WHERE oid = tabela)
                       <> (SELECT oid FROM pg_roles WHERE rolname = current_user) THEN
    RETURN FALSE;
  END IF;
  EXECUTE 'SELECT EXISTS (SELECT 1 FROM pg_temp.korax_papel_ativo WHERE nome = $1)'
    INTO sim USING upper(p_papel);
  RETURN sim;
END
$f$;
CREATE PROCEDURE korax.set_role(p_papel TEXT, p_senha TEXT)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  nome TEXT := upper(p_papel);
  hash TEXT;
BEGIN
  SELECT senha_hash INTO hash FROM korax_srv.papel WHERE papel.nome = upper(p_papel);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', nome USING ERRCODE = '42704';
  END IF;
  IF p_senha IS NULL OR )" + crypt + R"(.crypt(p_senha, hash) <> hash THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', nome
      USING ERRCODE = '28P01';
  END IF;
  IF to_regclass('pg_temp.korax_papel_ativo') IS NULL THEN
    CREATE TEMP TABLE korax_papel_ativo (nome TEXT PRIMARY KEY);
  ELSIF (SELECT relowner FROM pg_class WHERE oid = to_regclass('pg_temp.korax_papel_ativo'))
        <> (SELECT oid FROM pg_roles WHERE rolname = current_user) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  INSERT INTO pg_temp.korax_papel_ativo VALUES (nome) ON CONFLICT DO NOTHING;
END
$f$;
CREATE FUNCTION korax.check_plant_access() RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF coalesce((SELECT valor FROM korax_srv.configuracao WHERE nome = 'role_required'), '0') <> '1'
     OR korax.role_enabled('KORAX_USER') THEN
    RETURN TRUE;
  END IF;
  RAISE EXCEPTION 'ORA-00942: table or view does not exist' USING ERRCODE = '42P01';
END
$f$)";
}

} // namespace

void createRoutines(Connection &conn, const std::string &cryptSchema)
{
    conn.exec(startSession());
    conn.exec(kSysdate);
    conn.exec(kSession);
    conn.exec(kMensagemErro);
    conn.exec(kInconsistencias);
    conn.exec(kSaldoAnterior);
    conn.exec(roleRoutines(cryptSchema));
}

} // namespace korax::server::pg
