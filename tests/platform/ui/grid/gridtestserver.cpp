#include "gridtestserver.h"

#include "tempserver.h"

namespace {

const korax::test::ServerOptions kOptions{.user = "grid", .password = "grid-pw", .demo = true, .products = 12,
                                          .boxesPerProduct = 8, .inventories = 2, .seed = 11};

} // namespace

GridTestServer &GridTestServer::instance()
{
    static GridTestServer server;
    return server;
}

GridTestServer::GridTestServer()
{
    m_database = std::make_unique<korax::db::Database>();
    m_database->setDatabaseName(QStringLiteral("Data_Base"));
    m_database->setLoginPrompt(false);
    m_database->setParams(korax::test::programServer(kOptions).loginParams());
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
