#include "gridtestserver.h"

#include <korax/server/init.h>

#include <QTemporaryDir>

#include <stdexcept>

namespace {

QTemporaryDir &serverDir()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

GridTestServer &GridTestServer::instance()
{
    static GridTestServer server;
    return server;
}

GridTestServer::GridTestServer()
{
    if (!serverDir().isValid())
        throw std::runtime_error("cannot create a temporary directory");
    const QString dataDir = serverDir().filePath(QStringLiteral("server"));
    korax::server::InitOptions options;
    options.dataDir = dataDir.toStdString();
    options.user = "grid";
    options.password = "grid-pw";
    options.rolePassword = "role-pw";
    options.demo = true;
    options.products = 12;
    options.boxesPerProduct = 8;
    options.inventories = 2;
    options.seed = 11;
    korax::server::initServer(options);

    m_database = std::make_unique<korax::db::Database>();
    m_database->setDatabaseName(QStringLiteral("Data_Base"));
    m_database->setLoginPrompt(false);
    m_database->setParams({QStringLiteral("SERVER NAME=") + dataDir,
                           QStringLiteral("USER NAME=grid"), QStringLiteral("PASSWORD=grid-pw")});
    m_database->open();
}

std::unique_ptr<korax::db::Query> GridTestServer::query(const QString &sql, QObject *parent) const
{
    auto q = std::make_unique<korax::db::Query>(parent);
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->setSqlText(sql);
    return q;
}

QString GridTestServer::generatedRows(int rows)
{
    // Three copies of the boxes crossed give far more rows than any test needs;
    // ROWNUM cuts the list to size.
    return QStringLiteral(
               "select a.id_lote_entrada a_id, b.id_lote_entrada b_id, c.id_lote_entrada c_id,\n"
               "       a.peso peso, a.data_etiqueta data_etiqueta\n"
               "  from korax_pcp.lote_entrada a, korax_pcp.lote_entrada b, korax_pcp.lote_entrada c\n"
               " where rownum <= %1")
        .arg(rows);
}
