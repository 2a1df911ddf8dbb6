// The dialect fixture on PostgreSQL: the server's schema and routines from init, with the
// tables the cases use in the shapes of fixture.cpp and its fake routines, so that the same
// data gives the same answers on both back ends.
#include "backend.h"

#include "pgcluster.h"

#include <korax/server/init.h>
#include <korax/server/pg_server.h>
#include <korax/server/settings.h>
#include <korax/server/session.h>

#include <cctype>
#include <charconv>
#include <chrono>

namespace korax::server::dialect::test {

namespace {

const char *kPassword = "dialeto-2026";

// The tables of fixture.cpp; the session tables (KORAX_SESSION, INCONSISTENCIA_CONTABILIZACAO)
// are the server's own, private to each connection.
const char *kTables[] = {
    "CREATE TABLE korax_pcp.inventario(id_inventario BIGINT PRIMARY KEY, data TIMESTAMP, "
    "data_inicio_contagem TIMESTAMP, data_fim_contagem TIMESTAMP, data_base_estoque TIMESTAMP, situacao BIGINT, "
    "codigo_almoxarifado BIGINT)",
    "CREATE TABLE korax_pcp.inventario_produto(id_inventario_produto BIGINT PRIMARY KEY, id_inventario BIGINT)",
    "CREATE TABLE korax_pcp.inventario_contagem(id_inventario_produto BIGINT, id_lote_entrada BIGINT, leitura CHAR(1))",
    "CREATE TABLE korax_pcp.lote_entrada(id_lote_entrada BIGINT PRIMARY KEY, sequencial_produto BIGINT, "
    "numero_caixa BIGINT, peso NUMERIC(12,3), data_etiqueta TIMESTAMP, data_movimentacao_saida TIMESTAMP)",
    "CREATE TABLE korax_ven.produto(sequencial_produto BIGINT PRIMARY KEY, codigo_produto BIGINT, descricao TEXT)",
    "CREATE TABLE korax_mat.almoxarifado(codigo_almoxarifado BIGINT PRIMARY KEY, nome VARCHAR(60) NOT NULL)",
    "CREATE TABLE korax_fis.empresa(codigo_empresa BIGINT PRIMARY KEY, razao_social TEXT)",
    "CREATE TABLE korax_pcp.embalagem(codigo BIGINT, sigla CHAR(3))",
};
const char *kTableNames = "korax_pcp.inventario, korax_pcp.inventario_produto, korax_pcp.inventario_contagem, "
                          "korax_pcp.lote_entrada, korax_ven.produto, korax_mat.almoxarifado, korax_fis.empresa, "
                          "korax_pcp.embalagem";

// The fake routines of fixture.cpp.
const char *kRoutines[] = {
    R"(CREATE OR REPLACE FUNCTION korax_pcp.pkg_inventario__ppl_saldo_anterior(p_inventario NUMERIC, p_opcao NUMERIC)
RETURNS TABLE (id_inventario BIGINT, id_inventario_produto BIGINT, codigo_produto BIGINT,
               descricao_produto VARCHAR(120), peso_estoque NUMERIC, quantidade_estoque BIGINT)
LANGUAGE sql STABLE AS $f$
  SELECT * FROM (VALUES (1::BIGINT, 11::BIGINT, 100::BIGINT, 'ALCATRA'::VARCHAR(120), 50.5::NUMERIC, 2::BIGINT),
                        (1, 12, 200, 'PICANHA', 30.0, 1),
                        (1, 12, 200, 'PICANHA', 10.0, 1)) s
   WHERE s.column1 = p_inventario
$f$)",
    R"(CREATE OR REPLACE FUNCTION korax.pkg_korax__get_empresa() RETURNS BIGINT LANGUAGE sql STABLE AS $f$
  SELECT 1::BIGINT
$f$)",
    R"(CREATE OR REPLACE FUNCTION korax.pkg_erro__mensagem_erro(p_texto TEXT) RETURNS TEXT LANGUAGE sql STABLE AS $f$
  SELECT 'Mensagem: ' || coalesce(p_texto, '')
$f$)",
};

double nowDayCount()
{
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return seconds / 86400.0 + 25569.0;
}

// One database per test program: made once, emptied for each case.
struct PgPlant
{
    std::unique_ptr<korax::test::PgTestDatabase> db;
    std::string user;
};

PgPlant &plant()
{
    static PgPlant p = [] {
        PgPlant made;
        // Made as a Brazilian server's database is made: its locale must change no answer.
        made.db = std::make_unique<korax::test::PgTestDatabase>(*korax::test::PgCluster::instance(), "pt_BR.UTF-8");
        made.user = made.db->uniqueUser("dialeto");
        InitOptions options;
        options.server = made.db->adminUrl();
        options.user = made.user;
        options.password = kPassword;
        options.rolePassword = "papel-do-dialeto";
        initServer(options);
        made.db->admin(std::string("DROP TABLE IF EXISTS ") + kTableNames + " CASCADE");
        for (const char *ddl : kTables)
            made.db->admin(ddl);
        made.db->admin(std::string("GRANT SELECT, INSERT, UPDATE, DELETE ON ") + kTableNames + " TO korax_user_" + made.db->name());
        for (const char *routine : kRoutines)
            made.db->admin(routine);
        // The fake session's clock reads 15/12/2026 12:00 (see fixture.h); here it runs on from there.
        setClockOffsetDays(made.db->adminUrl(), 46371.5 - nowDayCount());
        return made;
    }();
    return p;
}

Value bindValue(const std::string &text)
{
    if (text.empty() || text == "<null>")
        return Value::null();
    if (const std::optional<double> day = boundDate(text))
        return Value::date(*day);
    double d = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), d);
    if (read.ec == std::errc() && read.ptr == text.data() + text.size())
        return Value::real(d);
    return Value::text(text);
}

std::string print(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null: return "<null>";
    case Value::Type::Integer: return std::to_string(v.asInteger());
    case Value::Type::Float: return printNumber(v.asDouble());
    case Value::Type::Date: return printDate(v.asDouble());
    case Value::Type::Text: return v.asText();
    }
    return "?";
}

class PostgresBackend : public Backend
{
public:
    PostgresBackend()
    {
        PgPlant &p = plant();
        p.db->admin(std::string("TRUNCATE ") + kTableNames);
        m_session = Session::login(p.db->userUrl(), p.user, kPassword);
    }
    BackendKind kind() const override { return BackendKind::Postgres; }
    Rows query(const std::string &oracleSql, const TextBinds &binds, std::vector<std::string> *columnNames) override
    {
        auto statement = m_session->prepare(oracleSql);
        for (const std::string &name : statement->parameterNames())
            for (const auto &[bindName, value] : binds)
                if (equalsIgnoringCase(bindName, name))
                    statement->bind(name, bindValue(value));
        statement->execute();
        Rows rows;
        if (!statement->isQuery()) {
            m_rowsChanged = statement->rowsAffected();
            return rows;
        }
        if (columnNames) {
            columnNames->clear();
            for (const Column &c : statement->columns())
                columnNames->push_back(c.name);
        }
        const int n = int(statement->columns().size());
        while (statement->next()) {
            std::vector<std::string> row;
            for (int c = 0; c < n; ++c)
                row.push_back(print(statement->value(c)));
            rows.push_back(std::move(row));
        }
        return rows;
    }
    void setNls(const std::string &dateFormat, const std::string &numericCharacters) override
    {
        // Settings the tests choose, quoted as literals.
        executePostgresSql(*m_session, "SELECT set_config('korax.nls_date_format', '" + dateFormat
                                           + "', false), set_config('korax.nls_numeric_characters', '"
                                           + numericCharacters + "', false)");
    }
    void setNlsSort(const std::string &sort) override
    {
        query("begin korax.set_nls_sort('" + sort + "'); end;", {}, nullptr);
    }
    std::string user() const override { return m_session->user(); }
    long long rowsChanged() const override { return m_rowsChanged; }

private:
    static bool equalsIgnoringCase(const std::string &a, const std::string &b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    std::unique_ptr<Session> m_session;
    long long m_rowsChanged = 0;
};

} // namespace

std::unique_ptr<Backend> makePostgresBackend(std::string &whyNot)
{
    if (!korax::test::PgCluster::instance()) {
        whyNot = "no PostgreSQL cluster: " + korax::test::PgCluster::unavailableReason();
        return nullptr;
    }
    return std::make_unique<PostgresBackend>();
}

} // namespace korax::server::dialect::test
