/*
 * Tests the stock figures returned by the PPL_SALDO_ANTERIOR table function on a small hand-made
 * plant. SetUp fills the box and inventory lists relative to a fixed base date, and fill() then
 * writes them to the server through SQL. expected() recomputes each balance from the same
 * in-memory lists, so a list and its inserted rows must stay in agreement. One test compares all
 * inventories with expected(), while the others pin the boundary cases and the function's second
 * argument to literal values.
 */
#include "server_fixture.h"

#include <korax/server/settings.h>

#include <cmath>
#include <map>
#include <optional>

namespace korax::server::test {
namespace {

// Times are day counts, as dayCount() returns them, so 0.5 is twelve hours. An empty exit means
// that the box has not left. SetUp initialises these by position, so the field order must not
// change.
struct FixtureBox
{
    int product;
    int warehouse;
    double entry;
    std::optional<double> exit;
    double weight;
};

// Which of the two dates is present decides the moment at which stock is measured: the base date
// wins, then the end of the count, then the current time.
struct FixtureInventory
{
    int id;
    int warehouse;
    std::optional<double> base;
    std::optional<double> end;
};

// Stock of the previous balance on a hand-made plant whose expected figures the
// test works out itself from the box list.
class SaldoAnteriorTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        createServer();
        m_session = login();
        const double b = m_base;
        const double minute = 1.0 / 1440;
        m_boxes = {
            {1, 1, b - 5, {}, 20.15},
            {1, 1, b, {}, 18.40},                 // entered exactly at the base date
            {1, 1, b + minute, {}, 25.00},        // one minute after it
            {1, 1, b - 3, b, 12.34},              // left exactly at the base date
            {1, 1, b - 3, b + minute, 9.99},      // left one minute after it
            {1, 1, b - 3, b + 2, 14.01},          // left two days later
            {1, 2, b - 5, {}, 30.00},             // other warehouse
            {2, 1, b - 1, b - 0.5, 11.11},        // came and went before
            {2, 1, b + 0.2, {}, 8.08},            // same evening, after the base hour
            {2, 1, b - 2, {}, 27.27},
        };
        // One inventory per rule. Inventory 10 has both dates, which shows that the base date
        // takes precedence, and 13 looks at the other warehouse.
        m_inventories = {
            {10, 1, b, dayCount(2026, 5, 11, 12)},
            {11, 1, {}, dayCount(2026, 5, 11, 15, 30)}, // end of the day before the count ended
            {12, 1, {}, {}},                            // neither: now
            {13, 2, b, {}},
        };
        fill();
    }

    // Inserts warehouses and products first, then the inventories and boxes that refer to their
    // ids. Optional dates that are empty are bound as an empty Value, which stores NULL.
    void fill()
    {
        Session &s = *m_session;
        run(s, "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (1, 'Câmara A')");
        run(s, "insert into korax_mat.almoxarifado (codigo_almoxarifado, nome) values (2, 'Câmara B')");
        const char *names[] = {"PICANHA BOVINA RESFRIADA", "LOMBO SUÍNO CONGELADO", "ASA DE FRANGO CONGELADA"};
        // Product codes are 501 to 503 while the sequence numbers are 1 to 3, so a query that
        // confused the two columns would be noticed. Product 3 has no boxes and serves as the
        // zero-stock case.
        for (int p = 1; p <= 3; ++p) {
            run(s, "insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao)"
                   " values (:seq, :codigo, :descricao)",
                {{"seq", Value::real(p)}, {"codigo", Value::real(500 + p)},
                 {"descricao", Value::text(names[p - 1])}});
        }
        int ip = 100;
        for (const auto &inv : m_inventories) {
            run(s, "insert into korax_pcp.inventario (id_inventario, data, data_fim_contagem,"
                   " data_base_estoque, situacao, codigo_almoxarifado)"
                   " values (:id, :data, :fim, :base, 2, :almox)",
                {{"id", Value::real(inv.id)},
                 {"data", Value::date(dayCount(2026, 5, 11, 7))},
                 {"fim", inv.end ? Value::date(*inv.end) : Value()},
                 {"base", inv.base ? Value::date(*inv.base) : Value()},
                 {"almox", Value::real(inv.warehouse)}});
            for (int p = 1; p <= 3; ++p) {
                // Ids rise across inventories: 101 to 103 belong to inventory 10, 104 to 106 to
                // inventory 11, and so on up to 112. Ordering by this id therefore lists the
                // products as 1, 2, 3.
                m_inventoryProduct[{inv.id, p}] = ++ip;
                run(s, "insert into korax_pcp.inventario_produto (id_inventario_produto,"
                       " id_inventario, sequencial_produto) values (:ip, :inv, :p)",
                    {{"ip", Value::real(ip)}, {"inv", Value::real(inv.id)}, {"p", Value::real(p)}});
            }
        }
        // Box ids follow the position in m_boxes from 1, and box numbers are 7000 plus the id, so
        // the first box is 7001.
        int id = 0;
        for (const auto &box : m_boxes) {
            ++id;
            run(s, "insert into korax_pcp.lote_entrada (id_lote_entrada, sequencial_produto,"
                   " codigo_almoxarifado, numero_caixa, peso, data_etiqueta,"
                   " data_movimentacao_entrada, data_movimentacao_saida)"
                   " values (:id, :p, :almox, :caixa, :peso, :etiqueta, :entrada, :saida)",
                {{"id", Value::real(id)}, {"p", Value::real(box.product)},
                 {"almox", Value::real(box.warehouse)}, {"caixa", Value::real(7000 + id)},
                 {"peso", Value::real(box.weight)}, {"etiqueta", Value::date(box.entry - 0.5)},
                 {"entrada", Value::date(box.entry)},
                 {"saida", box.exit ? Value::date(*box.exit) : Value()}});
        }
    }

    // The expected balance: boxes of the product in the warehouse, entered by T
    // and not left by T.
    std::pair<double, long long> expected(const FixtureInventory &inv, int product, double now) const
    {
        // With no base date, the day on which the count ended is rounded down to midnight and the
        // time goes to just before it. For an end on 11 May at 15:30, t is 10 May 23:59:59,
        // because 0.99999 of a day is less than a second short of a full one. The box that entered
        // at 22:48 that evening (base + 0.2) is thus in stock for inventory 11 but not for
        // inventory 10.
        const double t = inv.base ? *inv.base
                         : inv.end ? std::floor(*inv.end) + 0.99999 - 1
                                   : now;
        double weight = 0;
        long long units = 0;
        for (const auto &box : m_boxes) {
            // Entry is inclusive and exit exclusive: a box that entered exactly at t counts, one
            // that left exactly at t does not.
            if (box.product == product && box.warehouse == inv.warehouse && box.entry <= t
                && (!box.exit || *box.exit > t)) {
                weight += box.weight;
                ++units;
            }
        }
        return {weight, units};
    }

    // 10 May 2026 at 18:00. An evening hour leaves room for boxes that enter after the base time
    // but on the same day.
    double m_base = dayCount(2026, 5, 10, 18);
    std::vector<FixtureBox> m_boxes;
    std::vector<FixtureInventory> m_inventories;
    // Maps (inventory id, product) to the inserted inventory product id; filled by fill() and read
    // when rows are checked.
    std::map<std::pair<int, int>, int> m_inventoryProduct;
    std::unique_ptr<Session> m_session;
};

TEST_F(SaldoAnteriorTest, listsEachProductOfTheInventoryWithTheStockAtTheBaseDate)
{
    auto statement = m_session->prepare(
        "select ppl.* from table(korax_pcp.pkg_inventario.PPL_SALDO_ANTERIOR(:id_inventario,0)) ppl"
        " order by ppl.id_inventario_produto");
    const std::vector<std::string> names{"ID_INVENTARIO", "ID_INVENTARIO_PRODUTO", "CODIGO_PRODUTO",
                                         "DESCRICAO_PRODUTO", "PESO_ESTOQUE", "QUANTIDADE_ESTOQUE"};
    ASSERT_EQ(statement->columns().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(statement->columns()[i].name, names[i]);

    for (const auto &inv : m_inventories) {
        SCOPED_TRACE("inventory " + std::to_string(inv.id));
        statement->bind("ID_INVENTARIO", Value::real(inv.id));
        // Only inventory 12, which has neither date, depends on this value. It is read just before
        // the execution so that both use nearly the same time.
        const double before = run(*m_session, "select sysdate from dual")[0][0].asDouble();
        statement->execute();
        std::vector<Row> rows;
        while (statement->next()) {
            Row row;
            for (int c = 0; c < 6; ++c)
                row.push_back(statement->value(c));
            rows.push_back(row);
        }
        // Second argument 0 keeps products without stock, so all three must come back. The check
        // also protects the indexing by p - 1 below.
        ASSERT_EQ(rows.size(), 3u);
        for (int p = 1; p <= 3; ++p) {
            const Row &row = rows[std::size_t(p - 1)];
            const auto [weight, units] = expected(inv, p, before);
            EXPECT_EQ(row[0].asInteger(), inv.id);
            // The extra parentheses are needed: the macro would otherwise split its arguments at
            // the comma inside the braces.
            EXPECT_EQ(row[1].asInteger(), (m_inventoryProduct[{inv.id, p}]));
            EXPECT_EQ(row[2].asInteger(), 500 + p);
            EXPECT_NEAR(row[4].asDouble(), weight, 1e-9) << "product " << p;
            EXPECT_EQ(row[5].asInteger(), units) << "product " << p;
        }
    }
}

// Uses literal figures instead of expected(), so a mistake shared by that helper and the table
// function would still show up.
TEST_F(SaldoAnteriorTest, theBoundaryBoxesLandOnTheRightSide)
{
    // inventory 10, product 1: entered at b-5, at b, left at b+1min, left at b+2 -> 4 boxes
    const auto rows = run(*m_session,
                          "select quantidade_estoque, peso_estoque from"
                          " table(korax_pcp.pkg_inventario.PPL_SALDO_ANTERIOR(10, 0)) t"
                          " where t.codigo_produto = 501");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].asInteger(), 4);
    // The four weights add up to 62.55. The box that left exactly at the base date (12.34) and the
    // one that entered a minute later (25.00) are left out.
    EXPECT_NEAR(rows[0][1].asDouble(), 20.15 + 18.40 + 9.99 + 14.01, 1e-9);
}

TEST_F(SaldoAnteriorTest, optionOneKeepsOnlyProductsInStockAndUnknownInventoriesAreEmpty)
{
    const auto withStock = run(*m_session,
                               "select codigo_produto from"
                               " table(korax_pcp.pkg_inventario.PPL_SALDO_ANTERIOR(10, 1)) t"
                               " order by 1");
    // Second argument 1 drops products without stock. Product 3 has no boxes; product 2 stays
    // because of its 27.27 box, although its other two were not there at the base time.
    ASSERT_EQ(withStock.size(), 2u);
    EXPECT_EQ(withStock[0][0].asInteger(), 501);
    EXPECT_EQ(withStock[1][0].asInteger(), 502);
    // An inventory id that does not exist gives no rows rather than an error.
    EXPECT_TRUE(run(*m_session, "select * from"
                                " table(korax_pcp.pkg_inventario.PPL_SALDO_ANTERIOR(999, 0)) t")
                    .empty());
}

} // namespace
} // namespace korax::server::test
