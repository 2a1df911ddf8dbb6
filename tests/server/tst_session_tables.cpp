#include "server_fixture.h"

#include <korax/server/error.h>

namespace korax::server::test {
namespace {

class SessionTablesTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        createServer(true, 6, 4, 3, 5);
        m_a = login();
        m_b = login();
    }

    std::unique_ptr<Session> m_a;
    std::unique_ptr<Session> m_b;
};

TEST_F(SessionTablesTest, sessionParametersAreSeenOnlyByTheSessionThatWroteThem)
{
    run(*m_a, "insert into korax.korax_session (name, c_value, n_value) values (:n, :c, :v)",
        {{"n", Value::text("*BDE*USER NAME")}, {"c", Value::text("SCOTT")}, {"v", Value::real(2)}});
    run(*m_a, "insert into korax.korax_session (name, c_value, n_value) values (:n, :c, :v)",
        {{"n", Value::text("*BDE*LANGUAGE")}, {"c", Value::text("3")}, {"v", Value::real(1)}});

    const auto mine = run(*m_a, "select * from korax.korax_session where name like '*BDE*%'"
                                " order by n_value");
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0][0].asText(), "*BDE*LANGUAGE");
    EXPECT_EQ(mine[1][1].asText(), "SCOTT");
    EXPECT_TRUE(run(*m_b, "select * from korax.korax_session").empty());

    auto del = m_a->prepare("delete korax.korax_session where name like '*BDE*%'");
    del->execute();
    EXPECT_EQ(del->rowsAffected(), 2);
    EXPECT_TRUE(run(*m_a, "select * from korax.korax_session").empty());
}

TEST_F(SessionTablesTest, aFailedPostingIsRecordedListedAndClearedInItsOwnSession)
{
    run(*m_a, "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;", {{"empresa", Value::real(3)}});
    std::string raised;
    try {
        run(*m_a, "begin korax_fis.pkg_inconsistencia_contabil.contabiliza_documento("
                  "null, 4711, 'NF-e Saída', '000123', 'Conta contábil não cadastrada'); end;");
    } catch (const Error &e) {
        raised = e.what();
    }
    EXPECT_NE(raised.find("CTB_ONLINE"), std::string::npos) << raised;
    EXPECT_EQ(raised.rfind("ORA-20", 0), 0u) << raised;

    // nothing is in the table until the module asks for the recording
    EXPECT_TRUE(run(*m_a, "select * from korax_fis.inconsistencia_contabilizacao").empty());
    run(*m_a, "BEGIN  KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    const auto rows = run(*m_a, "select i.*, substr(i.descricao_erro, 1, 250) descricao"
                                "  from korax_fis.inconsistencia_contabilizacao i"
                                " order by i.data, i.especie");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].asInteger(), 3); // the session's company
    EXPECT_EQ(rows[0][1].type(), Value::Type::Date);
    EXPECT_EQ(rows[0][2].asInteger(), 4711);
    EXPECT_EQ(rows[0][3].asText(), "NF-e Saída");
    EXPECT_EQ(rows[0][4].asText(), "000123");
    EXPECT_EQ(rows[0][6].asText(), "Conta contábil não cadastrada");
    EXPECT_TRUE(run(*m_b, "select * from korax_fis.inconsistencia_contabilizacao").empty());

    run(*m_a, "BEGIN  KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
              "  DELETE KORAX_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_TRUE(run(*m_a, "select * from korax_fis.inconsistencia_contabilizacao").empty());
    // recording again finds nothing left
    run(*m_a, "BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_TRUE(run(*m_a, "select * from korax_fis.inconsistencia_contabilizacao").empty());
}

TEST_F(SessionTablesTest, companyAndLanguageSettingsBelongToTheSession)
{
    EXPECT_TRUE(run(*m_a, "select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual")[0][0].isNull());
    run(*m_a, "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;", {{"empresa", Value::real(2)}});
    EXPECT_EQ(run(*m_a, "select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual")[0][0].asInteger(), 2);
    EXPECT_TRUE(run(*m_b, "select KORAX.PKG_KORAX.Get_Empresa EMPRESA from dual")[0][0].isNull());

    const auto name = run(*m_a, "select RAZAO_SOCIAL NOME from KORAX_FIS.EMPRESA WHERE"
                                " Codigo_Empresa=:empresa", {{"empresa", Value::real(3)}});
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0][0].asText(), "Indústria de Carnes São João Ltda");

    // dates read as text in the session's NLS format
    const char *asText = "select to_char(data) from korax_pcp.inventario where id_inventario = 1";
    const std::string before = run(*m_a, asText)[0][0].asText();
    run(*m_a, "BEGIN KORAX.SET_NLS_PARAMETERS; END;");
    const std::string after = run(*m_a, asText)[0][0].asText();
    EXPECT_EQ(after.size(), 10u) << after; // dd/mm/yyyy
    EXPECT_EQ(after[2], '/');
    EXPECT_NE(before, after);
    EXPECT_EQ(run(*m_b, asText)[0][0].asText(), before);
}

TEST_F(SessionTablesTest, errorMessagesAreTranslatedForTheUser)
{
    struct Case
    {
        std::string raw;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"ORA-00942: table or view does not exist", "Tabela ou visão inexistente, ou sem permissão de acesso."},
        {"ORA-01017: invalid username/password; logon denied", "Usuário ou senha inválidos."},
        {"ORA-01013: user requested cancel of current operation", "Operação cancelada pelo usuário."},
        {"ORA-20100: CTB_ONLINE - falhou\nORA-06512: at line 1", "CTB_ONLINE - falhou"},
        {"Access violation at address 0040", "Access violation at address 0040"},
        {"ORA-99999: something new", "ORA-99999: something new"},
        {"texto com 'aspas' e ; ponto e vírgula", "texto com 'aspas' e ; ponto e vírgula"},
    };
    auto query = m_a->prepare("select korax.pkg_erro.mensagem_erro(:1) mensagem from dual");
    ASSERT_EQ(query->columns().at(0).name, "MENSAGEM");
    for (const auto &c : cases) {
        query->bind("1", Value::text(c.raw));
        query->execute();
        ASSERT_TRUE(query->next());
        EXPECT_EQ(query->value(0).asText(), c.shown) << c.raw;
    }
}

} // namespace
} // namespace korax::server::test
