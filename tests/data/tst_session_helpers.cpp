/*
 * Tests the helpers that read session parameters, the current company, company names and the
 * server clock. Rows are written through "Data_Base", the helper under test is called, and its
 * result or the rows left behind are compared. The last test puts the module's database on a
 * connection that can be told to fail, to see that errors reach the caller and no query stays
 * registered.
 */
#include "datamodulefixture.h"
#include "failingconnection.h"

#include "U_KORAX.h"

#include "formatting.h"

#include "korax/db/database.h"
#include "korax/db/dberror.h"
#include "korax/db/drivers.h"
#include "korax/db/param.h"
#include "korax/db/query.h"
#include "korax/server/settings.h"

#include <QDateTime>

#include <cmath>
#include <functional>

using korax::db::DbError;

namespace {

// The callback runs after the SQL text is set and before execution, so it can address the
// parameters the text names. Without one, the statement runs unbound.
void execute(const QString &sql, const std::function<void(korax::db::Query &)> &bind = {})
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(sql);
    if (bind)
        bind(query);
    query.execSQL();
}

// The order goes into n_value, the column that decides the sequence in which ParametrosSessao
// lists its rows.
void writeSessionRow(const QString &name, const QString &value, double order)
{
    execute(QStringLiteral("insert into korax.korax_session (name, c_value, n_value) "
                           "values (:name, :c_value, :n_value)"),
            [&](korax::db::Query &q) {
                q.paramByName(QStringLiteral("name")).setAsString(name);
                q.paramByName(QStringLiteral("c_value")).setAsString(value);
                q.paramByName(QStringLiteral("n_value")).setAsFloat(order);
            });
}

// A count without grouping gives exactly one row, even for an empty table, so the field is read
// without checking for an end of data.
int sessionRowCount()
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(QStringLiteral("select count(*) n from korax.korax_session"));
    query.open();
    return int(query.fieldByName(QStringLiteral("N")).asInteger());
}

} // namespace

using SessionHelpersTest = DataModuleTest;

TEST_F(SessionHelpersTest, ParametrosSessaoReadsTheMarkedRowsInOrderThenDeletesThem)
{
    // Called for its effect before the first statement, since the local helpers name "Data_Base"
    // but attach nothing themselves.
    dataModule();
    // Rows are inserted out of order: n_value 2, 1, 3 must come back as LANGUAGE, USER NAME, XY.
    // The marker is removed wherever it occurs, so "*BDE*X*BDE*Y" becomes "XY". It is
    // case-sensitive: the "*bde*" row would sort first with its 0, but is neither returned nor
    // deleted.
    writeSessionRow(QStringLiteral("*BDE*USER NAME"), QStringLiteral("maria"), 2);
    writeSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    writeSessionRow(QStringLiteral("*BDE*X*BDE*Y"), QStringLiteral("twice"), 3);
    writeSessionRow(QStringLiteral("*bde*LOWER"), QStringLiteral("not mine"), 0);
    writeSessionRow(QStringLiteral("OTHER"), QStringLiteral("kept"), 4);

    EXPECT_EQ(ParametrosSessao(),
              QStringLiteral("LANGUAGE=3\r\nUSER NAME=maria\r\nXY=twice\r\n"));
    // Only the marked rows went; a second call finds none of them.
    EXPECT_EQ(sessionRowCount(), 2);
    // With no marked row left the result is an empty string, not an error, and the two unmarked
    // rows stay.
    EXPECT_EQ(ParametrosSessao(), QString());
    EXPECT_EQ(sessionRowCount(), 2);
}

TEST_F(SessionHelpersTest, NomeEmpresaUpperCasesOnlyPlainLetters)
{
    dataModule();
    execute(QStringLiteral("insert into korax_fis.empresa (codigo_empresa, razao_social) "
                           "values (:codigo, :nome)"),
            [](korax::db::Query &q) {
                q.paramByName(QStringLiteral("codigo")).setAsFloat(901);
                q.paramByName(QStringLiteral("nome")).setAsString(QStringLiteral("Frigorífico São João ltda."));
            });

    // Accented letters keep their case, so "Frigorífico" becomes "FRIGORíFICO". Zero and negative
    // codes mean no single company and give "<Todas>", while 902, a positive code without a row,
    // gives an empty name.
    const struct
    {
        double code;
        QString name;
    } cases[] = {
        {901, QStringLiteral("FRIGORíFICO SãO JOãO LTDA.")},
        {0, QStringLiteral("<Todas>")},
        {-5, QStringLiteral("<Todas>")},
        {902, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NomeEmpresa(c.code), c.name) << c.code;
}

TEST_F(SessionHelpersTest, EmpresaAtualFollowsTheSessionsCompany)
{
    dataModule();
    // The self-login set "DEFAULT COMPANY" of the stored list.
    EXPECT_EQ(EmpresaAtual(), 1);
    // Changing the company through the module must show in the next call, so the value of the
    // first call may not be remembered.
    dataModule().SetEmpresa(7);
    EXPECT_EQ(EmpresaAtual(), 7);
}

TEST_F(SessionHelpersTest, DataHoraServidorReadsTheServerClock)
{
    dataModule();
    const std::string dir = ServerFixture::instance().dataDir().toStdString();
    // The shift belongs to the server's data directory, which comes from a shared fixture
    // instance, so it is set back to zero right after the reading and before any check.
    korax::server::setClockOffsetDays(dir, 2.0);
    const double server = DataHoraServidor();
    korax::server::setClockOffsetDays(dir, 0.0);
    const double local = korax::format::fromDateTime(QDateTime::currentDateTime());
    // Two days ahead, give or take the moments between the two readings.
    EXPECT_NEAR(server - local, 2.0, 0.01);
    // The tolerance above is 0.01 day, about 14 minutes. A value without a fraction would mean
    // that only the date was read.
    EXPECT_NE(server, std::floor(server)) << "the time of day is kept";
}

TEST_F(SessionHelpersTest, AServerErrorReachesTheCallerAndLeavesNoQueryBehind)
{
    // The shared pointer is kept here as well as in the handle table, so the test can choose a new
    // failing fragment for each case while the database uses the connection.
    auto connection = std::make_shared<FailingConnection>(
        korax::db::Drivers::find(QStringLiteral("ORACLE"))->connect(ServerFixture::instance().loginParams()));
    const korax::db::ConnectionHandle handle =
        korax::db::HandleTable::add(QStringLiteral("Default"), connection);
    korax::db::Database &database = *dataModule().Database1();
    database.attach(handle);

    // Each fragment is part of the SQL that the helper runs, so the failure hits that helper's own
    // statement.
    const struct
    {
        const char *name;
        QString failing;
        std::function<void()> call;
    } cases[] = {
        {"ParametrosSessao", QStringLiteral("korax_session"), [] { ParametrosSessao(); }},
        {"EmpresaAtual", QStringLiteral("Get_Empresa"), [] { EmpresaAtual(); }},
        {"NomeEmpresa", QStringLiteral("EMPRESA"), [] { NomeEmpresa(1); }},
        {"DataHoraServidor", QStringLiteral("SYSDATE"), [] { DataHoraServidor(); }},
    };
    for (const auto &c : cases) {
        connection->failStatementsContaining(c.failing);
        try {
            c.call();
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const DbError &error) {
            // The server's text must arrive unchanged, with nothing put before or after it.
            EXPECT_STREQ(error.what(), "ORA-00942: table or view does not exist") << c.name;
        }
        // The helper's query has to leave the database's list even when an exception ends the
        // call, and the failure must not detach the database.
        EXPECT_TRUE(database.dataSets().isEmpty()) << c.name;
        EXPECT_TRUE(database.isAttached()) << c.name;
    }
    // The database lets go of the connection before the handle is closed.
    database.close();
    korax::db::HandleTable::close(handle);
}
