#include "serverfixture.h"

#include "korax/db/database.h"
#include "korax/db/field.h"
#include "korax/db/param.h"
#include "korax/db/query.h"

namespace {

const korax::test::ServerOptions kOptions{.user = "plant", .password = "plant-pw-1", .rolePassword = "role pw ç!",
                                          .demo = true, .products = 4, .boxesPerProduct = 3, .inventories = 2,
                                          .seed = 11};

const QString kHostAlias = QStringLiteral("Host_Base");

} // namespace

const ServerFixture &ServerFixture::instance()
{
    static ServerFixture server;
    return server;
}

ServerFixture::ServerFixture()
    : m_server(korax::test::programServer(kOptions))
{
}

korax::data::ModuleSettings ServerFixture::settings() const
{
    korax::data::ModuleSettings settings;
    settings.serverName = dataDir();
    settings.userName = user();
    settings.password = password();
    settings.rolePassword = rolePassword();
    return settings;
}

HostConnection::HostConnection()
    : m_database(std::make_unique<korax::db::Database>())
{
    m_database->setDatabaseName(kHostAlias);
    m_database->setParams(ServerFixture::instance().loginParams());
    m_database->open();
}

HostConnection::~HostConnection() = default;

korax::db::ConnectionHandle HostConnection::handle() const
{
    return m_database->handle();
}

void HostConnection::execute(const QString &sql)
{
    korax::db::Query query;
    query.setDatabaseName(kHostAlias);
    query.setSqlText(sql);
    query.execSQL();
}

void HostConnection::writeSessionRows(const std::vector<std::pair<QString, QString>> &nameAndValue)
{
    korax::db::Query insert;
    insert.setDatabaseName(kHostAlias);
    insert.setSqlText(QStringLiteral("insert into korax.korax_session (name, c_value, n_value) "
                                     "values (:name, :c_value, :n_value)"));
    int order = 0;
    for (const auto &[name, value] : nameAndValue) {
        insert.paramByName(QStringLiteral("name")).setAsString(name);
        insert.paramByName(QStringLiteral("c_value")).setAsString(value);
        insert.paramByName(QStringLiteral("n_value")).setAsFloat(++order);
        insert.execSQL();
    }
}

QStringList HostConnection::sessionRows()
{
    korax::db::Query query;
    query.setDatabaseName(kHostAlias);
    query.setSqlText(QStringLiteral("select name, c_value from korax.korax_session order by n_value"));
    query.open();
    QStringList rows;
    for (; !query.eof(); query.next())
        rows.append(query.fieldByName(QStringLiteral("name")).asString() + QLatin1Char('=')
                    + query.fieldByName(QStringLiteral("c_value")).asString());
    return rows;
}
