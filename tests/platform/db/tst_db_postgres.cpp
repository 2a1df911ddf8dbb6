#include "dberrorof.h"

#include <korax/db/database.h>
#include <korax/db/dberror.h>
#include <korax/db/field.h>
#include <korax/db/handletable.h>
#include <korax/db/query.h>


#include "pgcluster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace korax::db;

namespace {

// The access layer on a PostgreSQL server: a "SERVER NAME" that is a postgresql:// URL.
class PostgresDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KORAX_REQUIRE_PG_CLUSTER();
        m_db = std::make_unique<korax::test::PgTestDatabase>(*korax::test::PgCluster::instance());
        m_user = m_db->initPlant("operador", "senha-do-operador", "senha-do-papel", 6, 4, 2);
    }

    QStringList params(const QString &password = QStringLiteral("senha-do-operador")) const
    {
        return {QStringLiteral("SERVER NAME=") + QString::fromStdString(m_db->userUrl()),
                QStringLiteral("USER NAME=") + QString::fromStdString(m_user),
                QStringLiteral("PASSWORD=") + password};
    }

    std::unique_ptr<korax::test::PgTestDatabase> m_db;
    std::string m_user;
};

TEST_F(PostgresDatabaseTest, aHandleOpensAServerSessionWhoseQueriesReadTypedFields)
{
    Database database;
    database.setDatabaseName(QStringLiteral("Pg_Base"));
    database.setParams(params());
    database.open();
    EXPECT_TRUE(HandleTable::contains(database.handle()));
    EXPECT_EQ(database.userName(), QString::fromStdString(m_user).toUpper());

    Query query;
    query.setDatabaseName(QStringLiteral("pg_base"));
    query.setSqlText(QStringLiteral("select a.codigo_almoxarifado, a.nome, i.data from korax_mat.almoxarifado a,"
                                    " korax_pcp.inventario i where i.id_inventario = 1 order by 1"));
    query.open();
    EXPECT_EQ(query.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).dataType(), FieldType::Integer);
    EXPECT_EQ(query.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger(), 1);
    EXPECT_EQ(query.fieldByName(QStringLiteral("DATA")).dataType(), FieldType::DateTime);
    int rows = 0;
    for (; !query.eof(); query.next())
        ++rows;
    EXPECT_EQ(rows, 6);

    Query write;
    write.setDatabaseName(QStringLiteral("pg_base"));
    write.setSqlText(QStringLiteral("insert into pg_temp.korax_session (name, c_value) values ('*BDE*LANGUAGE', '3')"));
    write.execSQL();
    EXPECT_EQ(write.rowsAffected(), 1);
}

TEST_F(PostgresDatabaseTest, aRefusedLogInIsTheServersError)
{
    Database database;
    database.setDatabaseName(QStringLiteral("Pg_Base"));
    database.setParams(params(QStringLiteral("errada-123")));
    EXPECT_EQ(errorOf([&] { database.open(); }), "ORA-01017: invalid username/password; logon denied");
    EXPECT_FALSE(database.isConnected());
}

} // namespace
