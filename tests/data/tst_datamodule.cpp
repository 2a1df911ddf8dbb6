#include "failure.h"
#include "datamodulefixture.h"

#include "U_KORAX.h"

#include "gridtranslationfile.h"
#include "langdispatcher.h"

#include "korax/db/database.h"
#include "korax/db/dberror.h"

#include <QFile>

#include <functional>

using korax::db::DbError;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

using korax::test::failureOf;

QStringList withCompanyLines(QStringList params, const QStringList &companyLines)
{
    params.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("DEFAULT COMPANY=")); });
    return params + companyLines;
}

} // namespace

TEST_F(DataModuleTest, CreationGivesTheStoredDesignAndDoesNotConnect)
{
    TDataModule_Library &module = dataModule();
    const korax::db::Database &database = *module.Database1();
    EXPECT_EQ(database.databaseName(), QStringLiteral("Data_Base"));
    EXPECT_EQ(database.driverName(), QStringLiteral("ORACLE"));
    EXPECT_EQ(database.sessionName(), QStringLiteral("Default"));
    EXPECT_FALSE(database.loginPrompt());
    EXPECT_FALSE(database.isConnected());

    const QStringList params = database.params();
    EXPECT_EQ(params.size(), 21);
    EXPECT_EQ(params.first(), QStringLiteral("SERVER NAME=") + ServerFixture::instance().dataDir());
    EXPECT_TRUE(params.contains(QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT")));
    EXPECT_TRUE(params.contains(QStringLiteral("SCHEMA CACHE DIR=")));
    EXPECT_EQ(database.paramValue(QStringLiteral("USER NAME")), ServerFixture::instance().user());
    EXPECT_EQ(params.last(), QStringLiteral("DEFAULT COMPANY=1"));
    // The role password is the module's own; it is no connection parameter.
    EXPECT_FALSE(params.join(QLatin1Char('\n')).contains(ServerFixture::instance().rolePassword()));

    const korax::i18n::LangDispatcher &languages = *module.siLangDispatcher_Main();
    EXPECT_EQ(languages.languages(),
              (QStringList{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}));
    EXPECT_EQ(languages.activeLanguage(), 1);
    EXPECT_FALSE(module.cxLocalizer().isActive());
}

TEST_F(DataModuleTest, SelfLoginSetsTheFirstDefaultCompanyOrOne)
{
    const struct
    {
        QStringList companyLines;
        int company;
    } cases[] = {
        {{QStringLiteral("DEFAULT COMPANY=5")}, 5},
        {{QStringLiteral("DEFAULT COMPANY=4"), QStringLiteral("DEFAULT COMPANY=9")}, 4},
        {{QStringLiteral("DEFAULT COMPANY=abc")}, 1},
        {{QStringLiteral("DEFAULT COMPANY=")}, 1},
        {{}, 1},
    };
    korax::db::Database &database = *dataModule().Database1();
    const QStringList stored = database.params();
    for (const auto &c : cases) {
        database.close();
        database.setParams(withCompanyLines(stored, c.companyLines));
        EXPECT_EQ(EmpresaAtual(), c.company) << c.companyLines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(database.isConnected());
        EXPECT_FALSE(database.isAttached());
    }
}

TEST_F(DataModuleTest, ARoleFailureReachesTheQueryAndTheConnectionStaysOpen)
{
    const struct
    {
        QString rolePassword;
        const char *error;
    } cases[] = {
        {QStringLiteral("wrong"), "ORA-01979"},
        {QStringLiteral("role pw\" or \"x"), "double quote"},
        {QString(), "No password is configured for the role KORAX_USER"},
    };
    for (const auto &c : cases) {
        korax::data::ModuleSettings settings = ServerFixture::instance().settings();
        settings.rolePassword = c.rolePassword;
        TDataModule_Library module(nullptr, settings, m_hostFolder.path());

        EXPECT_NE(failureOf([] { EmpresaAtual(); }).find(c.error), std::string::npos) << c.error;
        EXPECT_TRUE(module.Database1()->isConnected()) << c.error;
        // The steps after the failing one did not run; the next query just runs.
        EXPECT_EQ(failureOf([] { EmpresaAtual(); }), "(no error)") << c.error;
    }
}

TEST_F(DataModuleTest, AFailedLoginLeavesTheConnectionClosed)
{
    korax::data::ModuleSettings settings = ServerFixture::instance().settings();
    settings.password = QStringLiteral("not-the-password");
    TDataModule_Library module(nullptr, settings, m_hostFolder.path());

    EXPECT_NE(failureOf([] { DataHoraServidor(); }).find("ORA-01017"), std::string::npos);
    EXPECT_FALSE(module.Database1()->isConnected());
}

TEST_F(DataModuleTest, TheGridTranslationFileIsOptional)
{
    const QString path = m_hostFolder.filePath(QString::fromLatin1(korax::i18n::GridTranslationFile::FileName));
    const struct
    {
        const char *name;
        QByteArray content; // empty: no file
        bool active;
        QString language;
    } cases[] = {
        {"no file", QByteArray(), false, QString()},
        {"one language", "[Português]\nGridNoDataInfoText = <Sem dados>\n", true, QStringLiteral("Português")},
        {"three languages",
         "[Português]\nGridNoDataInfoText = <Sem dados>\n[Español]\nGridNoDataInfoText = <Sin datos>\n"
         "[English]\nGridNoDataInfoText = <No data>\n",
         true, QStringLiteral("Español")},
    };
    for (const auto &c : cases) {
        QFile::remove(path);
        if (!c.content.isEmpty())
            writeFile(path, c.content);
        TDataModule_Library module(nullptr, ServerFixture::instance().settings(), m_hostFolder.path());
        EXPECT_EQ(module.cxLocalizer().isActive(), c.active) << c.name;
        EXPECT_EQ(module.cxLocalizer().languageName(), c.language) << c.name;
    }
}

TEST_F(DataModuleTest, ABrokenGridTranslationFileIsAClearError)
{
    writeFile(m_hostFolder.filePath(QString::fromLatin1(korax::i18n::GridTranslationFile::FileName)),
              "GridNoDataInfoText = <Sem dados>\n");
    EXPECT_NE(failureOf([this] {
                  TDataModule_Library module(nullptr, ServerFixture::instance().settings(),
                                             m_hostFolder.path());
              }).find("traducaodevexpress.ini, line 1"),
              std::string::npos);
}
