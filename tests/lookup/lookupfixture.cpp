#include "lookupfixture.h"

#include "tempserver.h"

#include <korax/db/database.h>
#include <korax/db/field.h>
#include <korax/db/param.h>
#include <korax/db/query.h>

#include <QTest>
#include <QTimer>

#include <stdexcept>

korax::db::Database *LookupTest::s_database = nullptr;

namespace {

const korax::test::TempServer &server()
{
    return korax::test::programServer({.user = "lookup", .password = "lookup-pw"});
}

struct Product
{
    int codigo;
    const char *descricao;
    const char *unidade;
};

// Names chosen for the searches: quotes, accents, wildcards, mixed case.
const Product kProducts[] = {
    {101, "ACEM BOVINO", "KG"},
    {102, "ALCATRA BOVINA", "KG"},
    {103, "D'ÁVILA CORTE ESPECIAL", "KG"},
    {104, "costela suína", "KG"},
    {105, "Coxa de Frango", "UN"},
    {106, "PATINHO 50% MAGRO", "KG"},
    {107, "PATINHO 5_ MAGRO", "KG"},
    {108, "FILE MIGNON", "KG"},
    {109, "X' OR '1'='1", "UN"},
};

// Inventories: two on 15 December of different years, one on 15 November.
struct Inventory
{
    int id;
    const char *data;
    int almoxarifado;
};
const Inventory kInventories[] = {
    {1, "15/12/2024", 10}, {2, "16/12/2024", 10}, {3, "15/11/2025", 20},
    {4, "15/12/2025", 20}, {5, "01/12/2025", 30},
};

void execute(const QString &sql)
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(sql);
    query.execSQL();
}

void fillServer()
{
    korax::db::Query product;
    product.setDatabaseName(QStringLiteral("Data_Base"));
    product.setSqlText(QStringLiteral(
        "insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao, unidade) "
        "values (:seq, :codigo, :descricao, :unidade)"));
    for (const Product &p : kProducts) {
        product.paramByName(QStringLiteral("seq")).setAsFloat(p.codigo - 100);
        product.paramByName(QStringLiteral("codigo")).setAsFloat(p.codigo);
        product.paramByName(QStringLiteral("descricao")).setAsString(QString::fromUtf8(p.descricao));
        product.paramByName(QStringLiteral("unidade")).setAsString(QString::fromUtf8(p.unidade));
        product.execSQL();
    }
    korax::db::Query inventory;
    inventory.setDatabaseName(QStringLiteral("Data_Base"));
    inventory.setSqlText(QStringLiteral(
        "insert into korax_pcp.inventario (id_inventario, data, situacao, codigo_almoxarifado) "
        "values (:id, to_date(:data, 'DD/MM/YYYY'), 0, :almoxarifado)"));
    for (const Inventory &i : kInventories) {
        inventory.paramByName(QStringLiteral("id")).setAsFloat(i.id);
        inventory.paramByName(QStringLiteral("data")).setAsString(QString::fromUtf8(i.data));
        inventory.paramByName(QStringLiteral("almoxarifado")).setAsFloat(i.almoxarifado);
        inventory.execSQL();
    }
}

} // namespace

void LookupTest::SetUpTestSuite()
{
    static bool created = false;
    s_database = new korax::db::Database;
    s_database->setDatabaseName(QStringLiteral("Data_Base"));
    s_database->setParams(server().loginParams());
    s_database->open();
    execute(QStringLiteral("BEGIN KORAX.SET_NLS_PARAMETERS; END;"));
    if (!created)
        fillServer();
    created = true;
}

void LookupTest::TearDownTestSuite()
{
    delete s_database;
    s_database = nullptr;
}

QString LookupTest::productStatement()
{
    return QStringLiteral("select CODIGO_PRODUTO \"Código\", DESCRICAO, UNIDADE "
                          "from korax_ven.produto order by CODIGO_PRODUTO");
}

QString LookupTest::inventoryStatement()
{
    return QStringLiteral("Select DATA \"Data\", ID_INVENTARIO \"Código Inventário\", "
                          "CODIGO_ALMOXARIFADO \"Código Almoxarifado\" "
                          "from Korax_Pcp.Inventario I order by ID_INVENTARIO");
}

int LookupTest::productCount()
{
    return int(std::size(kProducts));
}

int LookupTest::countRows(const QString &sql)
{
    korax::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(sql);
    query.open();
    return query.recordCount();
}

void LookupTest::SetUp()
{
    m_app = std::make_unique<korax::ui::Application>();
    m_app->setExceptionEvent([this](QObject *, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            m_errors << QString::fromUtf8(e.what());
        }
    });
}

void LookupTest::TearDown()
{
    m_app.reset();
}

void LookupTest::whenShown(QWidget *dialog, std::function<void()> action)
{
    QTimer::singleShot(0, dialog, [dialog, action = std::move(action)] {
        if (!QTest::qWaitForWindowActive(dialog))
            ADD_FAILURE() << "the dialog did not become active";
        action();
    });
}
