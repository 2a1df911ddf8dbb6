#include "hostsession.h"

#include "korax/db/rolestatement.h"

#include "korax/db/database.h"
#include "korax/db/param.h"
#include "korax/db/query.h"

#include <utility>

namespace {

const QString kAlias = QStringLiteral("Host_Base");

} // namespace

HostSession::HostSession(const HostOptions &options, const QString &rolePassword)
    : m_options(options)
    , m_database(std::make_unique<korax::db::Database>())
{
    m_database->setDatabaseName(kAlias);
    m_database->setParams({QStringLiteral("SERVER NAME=") + options.serverName,
                           QStringLiteral("USER NAME=") + options.user,
                           QStringLiteral("PASSWORD=") + options.password});
    m_database->open();
    execute(korax::db::enableRoleStatement(QStringLiteral("KORAX_USER"), rolePassword));
    execute(QStringLiteral("BEGIN KORAX.SET_NLS_PARAMETERS; END;"));

    korax::db::Query company;
    company.setDatabaseName(kAlias);
    company.setSqlText(QStringLiteral("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;"));
    company.paramByName(QStringLiteral("empresa")).setAsFloat(options.company);
    company.execSQL();
}

HostSession::~HostSession() = default;

korax::db::ConnectionHandle HostSession::handle() const
{
    return m_database->handle();
}

void HostSession::execute(const QString &sql)
{
    korax::db::Query query;
    query.setDatabaseName(kAlias);
    query.setSqlText(sql);
    query.execSQL();
}

void HostSession::writeSessionRows()
{
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("USER NAME"), m_options.user},
        {QStringLiteral("SERVER NAME"), m_options.serverName},
        {QStringLiteral("LANGUAGE"), QString::number(m_options.language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(m_options.company)},
    };
    korax::db::Query insert;
    insert.setDatabaseName(kAlias);
    insert.setSqlText(QStringLiteral("insert into korax.korax_session (name, c_value, n_value) "
                                     "values (:name, :c_value, :n_value)"));
    int order = 0;
    for (const auto &[name, value] : rows) {
        insert.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("*BDE*") + name);
        insert.paramByName(QStringLiteral("c_value")).setAsString(value);
        insert.paramByName(QStringLiteral("n_value")).setAsFloat(++order);
        insert.execSQL();
    }
}
