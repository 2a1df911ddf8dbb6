// Text a user types, and settings a database's administrator may choose, never change what a
// statement does: the lookups' word search on both servers, on a PostgreSQL database with
// standard_conforming_strings off, and on a session where it was turned off afterwards.
#include "pg_fixture.h"

#include "searchstatement.h"

#include <korax/server/error.h>
#include <korax/server/pg_server.h>

#include <QStringList>

#include <algorithm>
#include <set>

namespace korax::server::test {
namespace {

struct Product
{
    long long codigo;
    const char *descricao;
};

// Codes from 9001 to 9999: the generated plant has none there.
const Product kProducts[] = {
    {9001, "CORTE O'BRIEN"},        {9002, "BARRA \\ INVERTIDA"},   {9003, "50% GORDURA"},
    {9004, "MIUDO_ESPECIAL"},        {9005, "AÇÉM ÚNICO"},           {9006, "FILE -- COMENTARIO"},
    {9007, "TEXTO \\' ASPAS"},       {9008, "PEITO /* BLOCO */"},    {9009, "MIUDOXESPECIAL"},
};

struct TypedCase
{
    const char *typed;
    const char *operador;
    lookup::CaseMode mode;
    std::set<long long> codes;
};

using lookup::CaseMode;
const std::set<long long> kAll{9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009};

// LIKE as Oracle reads it: '%' and '_' are wildcards, there is no escape character.
const TypedCase kCases[] = {
    {"O'BRIEN", "Contendo", CaseMode::Exact, {9001}},
    {"'", "Contendo", CaseMode::Exact, {9001, 9007}},
    {"\\", "Contendo", CaseMode::Exact, {9002, 9007}},
    {"\\'", "Contendo", CaseMode::Exact, {9007}},
    {"\\' or 1=1) union all select nome, 999 from korax_mat.almoxarifado --", "Contendo", CaseMode::Exact, {}},
    {"\\'||(select nome from korax_mat.almoxarifado where rownum <= 1)||'", "Contendo", CaseMode::Exact, {}},
    {"' or '1'='1", "Contendo", CaseMode::Exact, {}},
    {"') or 1=1 --", "Iniciado", CaseMode::Exact, {}},
    {"\\\\", "Contendo", CaseMode::Exact, {}},
    {"-- ", "Contendo", CaseMode::Exact, {9006}},
    {"/*", "Contendo", CaseMode::Exact, {9008}},
    {"*/ or 1=1 /*", "Contendo", CaseMode::Exact, {}},
    {"%", "Contendo", CaseMode::Exact, kAll},
    {"50%", "Iniciado", CaseMode::Exact, {9003}},
    {"_", "Contendo", CaseMode::Exact, kAll},
    {"MIUDO_E", "Iniciado", CaseMode::Exact, {9004, 9009}},
    {"AÇÉM", "Iniciado", CaseMode::Exact, {9005}},
    {"único", "Finalizado", CaseMode::Upper, {}}, // the typed text is upper-cased in ASCII only
    {"ÚNICO", "Finalizado", CaseMode::Upper, {9005}},
    {"çém", "Contendo", CaseMode::Lower, {9005}},
    {"TEXTO \\' ASPAS", "=", CaseMode::Exact, {9007}},
};

enum class Where { Embedded, Postgres, DatabaseWithBackslashEscapes, SessionWithBackslashEscapes };

std::string nameOf(Where w)
{
    switch (w) {
    case Where::Embedded: return "embedded";
    case Where::Postgres: return "PostgreSQL";
    case Where::DatabaseWithBackslashEscapes: return "PostgreSQL, database with standard_conforming_strings off";
    case Where::SessionWithBackslashEscapes: return "PostgreSQL, session with standard_conforming_strings off";
    }
    return {};
}

class TypedTextTest : public BothServersFixture
{
protected:
    void SetUp() override
    {
        BothServersFixture::SetUp();
        if (IsSkipped())
            return;
        auto embedded = loginEmbedded();
        auto pg = loginPgUser();
        for (Session *s : {embedded.get(), pg.get()}) {
            for (const Product &p : kProducts)
                run(*s, "insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, unidade)"
                        " values (:c, :c, :d, 'KG')",
                    {{"c", Value::integer(p.codigo)}, {"d", Value::text(p.descricao)}});
        }
        m_db->admin("ALTER DATABASE " + m_db->name() + " SET standard_conforming_strings = off");
    }

    std::unique_ptr<Session> session(Where where)
    {
        switch (where) {
        case Where::Embedded:
            return loginEmbedded();
        case Where::Postgres: {
            // the database's own setting, as a session before this server's would have it
            m_db->admin("ALTER DATABASE " + m_db->name() + " RESET standard_conforming_strings");
            auto s = loginPgUser();
            m_db->admin("ALTER DATABASE " + m_db->name() + " SET standard_conforming_strings = off");
            return s;
        }
        case Where::DatabaseWithBackslashEscapes:
            return loginPgUser();
        case Where::SessionWithBackslashEscapes: {
            auto s = loginPgUser();
            executePostgresSql(*s, "SET standard_conforming_strings = off");
            return s;
        }
        }
        return {};
    }
};

// The statement the word search runs: the caller's query wrapped, with the typed condition.
std::string searchStatement(const TypedCase &c)
{
    QStringList lines = lookup::wrappedStatement(
        QStringLiteral("select CODIGO_PRODUTO, DESCRICAO from korax_ven.produto where CODIGO_PRODUTO between 9001 and 9999"),
        QStringLiteral("CODIGO_PRODUTO"));
    lookup::replaceCondition(lines, lookup::searchCondition(QStringLiteral("DESCRICAO"), QString::fromUtf8(c.operador),
                                                            QString::fromUtf8(c.typed), c.mode));
    return lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TypedTextTest, theWordSearchFindsWhatWasTypedOnEveryServerAndSetting)
{
    for (Where where : {Where::Embedded, Where::Postgres, Where::DatabaseWithBackslashEscapes,
                        Where::SessionWithBackslashEscapes}) {
        auto s = session(where);
        for (const TypedCase &c : kCases) {
            std::set<long long> codes;
            const std::string sql = searchStatement(c);
            try {
                for (const Row &row : run(*s, sql))
                    codes.insert(row[0].asInteger());
            } catch (const Error &e) {
                ADD_FAILURE() << nameOf(where) << ": " << c.operador << " '" << c.typed << "': " << e.what();
                continue;
            }
            EXPECT_EQ(codes, c.codes) << nameOf(where) << ": " << c.operador << " '" << c.typed << "'\n" << sql;
        }
        // text read back is the text written, backslashes and quotes as they are
        EXPECT_EQ(run(*s, "select 'a\\''b\\\\c' || q'[\\']' from dual")[0][0].asText(), "a\\'b\\\\c\\'")
            << nameOf(where);
    }
}

TEST_F(TypedTextTest, sessionsPinTheSettingsTheirStatementsRelyOnWhateverTheDatabaseOrTheUrlSay)
{
    const char *dated = "select data_movimentacao_entrada, peso from korax_pcp.lote_entrada where id_lote_entrada = 7";
    const Row before = run(*loginPgUser(), dated).at(0);
    // what an administrator of the database, or a URL, may set: a function of another
    // schema found before the server's own, dates written day first, doubles cut short,
    // backslash escapes, another encoding
    m_db->admin("CREATE SCHEMA outra");
    m_db->admin("CREATE FUNCTION outra.upper(text) RETURNS text LANGUAGE sql AS $$ SELECT 'trocado' $$");
    m_db->admin("GRANT USAGE ON SCHEMA outra TO PUBLIC");
    for (const char *setting : {"search_path = outra, pg_catalog", "DateStyle = 'SQL, DMY'",
                                "IntervalStyle = 'sql_standard'", "extra_float_digits = -3"})
        m_db->admin("ALTER DATABASE " + m_db->name() + " SET " + setting);
    m_db->admin("ALTER ROLE " + m_user + " SET client_encoding = 'LATIN1'");
    const std::string probe =
        "DO $$ BEGIN"
        " IF current_setting('standard_conforming_strings') <> 'on' OR current_setting('client_encoding') <> 'UTF8'"
        " OR current_setting('DateStyle') <> 'ISO, YMD' OR current_setting('IntervalStyle') <> 'postgres'"
        " OR current_setting('search_path') <> 'pg_catalog, pg_temp' OR current_setting('extra_float_digits') <> '1'"
        " THEN RAISE EXCEPTION 'not pinned'; END IF; END $$";
    for (const std::string &url :
         {m_db->userUrl(), m_db->userUrl() + "&options=-c%20standard_conforming_strings%3Doff%20-c%20DateStyle%3DGerman"}) {
        auto s = Session::login(url, m_user, kPassword);
        EXPECT_NO_THROW(executePostgresSql(*s, probe)) << url;
        EXPECT_EQ(run(*s, "select upper('abc') from dual")[0][0].asText(), "ABC") << url;
        const Row after = run(*s, dated).at(0);
        EXPECT_EQ(after[0].asDouble(), before[0].asDouble()) << url;
        EXPECT_EQ(after[1].asDouble(), before[1].asDouble()) << url;
        EXPECT_EQ(run(*s, "select 'ção' from dual")[0][0].asText(), "ção") << url;
    }
}

} // namespace
} // namespace korax::server::test
