/*
 * Checks the report's SQL statements against figures recomputed in C++ from the raw table rows.
 * SetUp creates a server filled with generated data, opens a session and reads the rows into a
 * PlantSnapshot; the tests only query after that, so the snapshot stays in step with the database.
 * Two tests run a statement for each inventory or inventory product and compare the results with
 * the snapshot. The other one checks that the generated data contains readings on and just past
 * the date limits, without which the comparisons could pass without touching those edges.
 */
#include "plant_snapshot.h"
#include "server_fixture.h"
#include "statements.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace korax::server::test {
namespace {

// One report row as the test expects it. The zero defaults matter: a product with no boxes in
// stock and no counted readings must still appear, with zeros.
struct ExpectedLine
{
    long long code = 0;
    std::string description;
    double previousKg = 0;
    long long previousUnits = 0;
    double countedKg = 0;
    long long countedUnits = 0;
};

// The inventory summary statement of the report window, run as the window runs
// it, against figures the test works out from the raw rows.
class RelatorioTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        createServer(true, 24, 12, 6, 11);
        m_session = login();
        m_plant = PlantSnapshot::read(dataDir());
    }

    // Builds the expected rows of one inventory, keyed by inventory product id, in two passes:
    // stock from the boxes, then counts from the readings. The inventory must exist in the
    // snapshot, since at() throws otherwise. `now` is passed on to stockTime(), which picks the
    // instant at which stock is measured.
    std::map<long long, ExpectedLine> expectedLines(long long inventory, double now) const
    {
        const auto &inv = m_plant.inventories.at(inventory);
        const double t = PlantSnapshot::stockTime(inv, now);
        std::map<long long, ExpectedLine> lines;
        for (const auto &[ip, owner] : m_plant.inventoryProducts) {
            if (owner.first != inventory)
                continue;
            // operator[] creates the row before any box is examined, so products without stock are
            // expected too. Each map value pairs the inventory id (first) with the product id
            // (second).
            ExpectedLine &line = lines[ip];
            const auto &product = m_plant.products.at(owner.second);
            line.code = product.code;
            line.description = product.description;
            for (const auto &[id, box] : m_plant.boxes) {
                // A box is in stock from its entry, inclusive, to its exit, exclusive. With entry
                // 10.0 and exit 12.0 it counts at t = 10.0 and t = 11.9, but not at t = 12.0. A
                // box with no exit is still there.
                if (box.product == owner.second && box.warehouse == inv.warehouse
                    && box.entry <= t && (!box.exit || *box.exit > t)) {
                    line.previousKg += box.weight;
                    ++line.previousUnits;
                }
            }
        }
        for (const auto &r : m_plant.readings) {
            const auto owner = m_plant.inventoryProducts.at(r.inventoryProduct);
            if (owner.first != inventory)
                continue;
            const auto &box = m_plant.boxes.at(r.box);
            // The weight comes from the box, not from the reading. The row being added to already
            // exists, because the first pass created one for each product of this inventory.
            if (PlantSnapshot::readingCounts(inv, r, box)) {
                lines[r.inventoryProduct].countedKg += box.weight;
                ++lines[r.inventoryProduct].countedUnits;
            }
        }
        return lines;
    }

    std::unique_ptr<Session> m_session;
    PlantSnapshot m_plant;
};

TEST_F(RelatorioTest, summaryMatchesTheFiguresWorkedOutFromTheRawRows)
{
    // Prepared once and executed again for each inventory with a new bind value, so this also
    // covers reuse of a statement.
    auto query = m_session->prepare(korax::test::moduleStatement("Q_Relatorio.sql"));
    // A single parameter name means that the one bind in the loop supplies all the statement
    // needs.
    ASSERT_EQ(query->parameterNames().size(), 1u);
    const auto &cols = query->columns();
    // Finds columns by name, so the test does not depend on their order. An unknown name records a
    // failure and yields 0; FAIL() cannot be used here, because it returns without a value and
    // this lambda returns an int.
    auto column = [&](const std::string &name) {
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (cols[i].name == name)
                return int(i);
        }
        ADD_FAILURE() << "no column " << name;
        return 0;
    };
    const int usuario = column("USUARIO"), data = column("DATA"), situacao = column("DESCRICAO_SITUACAO"),
              almox = column("ALMOXARIFADO"), ip = column("ID_INVENTARIO_PRODUTO"),
              codigo = column("CODIGO_PRODUTO"), descricao = column("DESCRICAO"),
              saldoKg = column("SALDO_ANTERIOR_KG"), saldoUn = column("SALDO_ANTERIOR_UN"),
              contagemKg = column("CONTAGEM_KG"), contagemUn = column("CONTAGEM_UN"),
              divKg = column("DIVERGENCIA_KG"), divUn = column("DIVERGENCIA_UN");
    EXPECT_EQ(cols[std::size_t(data)].type, ColumnType::Date);
    EXPECT_EQ(cols[std::size_t(column("DATA_BASE_ESTOQUE"))].type, ColumnType::Date);

    // Indexed directly by the inventory's state, which must therefore be 0, 1 or 2: state 1 is
    // shown as "Iniciado".
    const char *states[] = {"Pendente", "Iniciado", "Finalizado"};
    int checkedLines = 0;
    for (const auto &[id, inv] : m_plant.inventories) {
        SCOPED_TRACE("inventory " + std::to_string(id));
        // Taken from the server rather than the local clock, so that the expectation and the
        // statement share one notion of now. It is read right before the statement runs to keep
        // the gap small.
        const double now = run(*m_session, "select sysdate from dual")[0][0].asDouble();
        const auto expected = expectedLines(id, now);
        query->bind("ID_INVENTARIO", Value::real(double(id)));
        query->execute();
        std::set<long long> seen;
        std::string previousDescription;
        while (query->next()) {
            const long long line = query->value(ip).asInteger();
            ASSERT_TRUE(expected.count(line)) << "unexpected inventory product " << line;
            // A repeated row stops the test here. Together with the lookup in `expected` and the
            // size comparison after the loop, this proves that the rows are exactly the expected
            // set.
            ASSERT_TRUE(seen.insert(line).second) << "inventory product twice: " << line;
            const ExpectedLine &e = expected.at(line);
            const std::string desc = query->value(descricao).asText();
            // Starts from an empty string, which sorts before any description, so the first row
            // passes. Equal neighbours are allowed.
            EXPECT_LE(previousDescription, desc) << "not ordered by description";
            previousDescription = desc;
            EXPECT_EQ(query->value(usuario).asText(), "SCOTT");
            EXPECT_EQ(query->value(data).type(), Value::Type::Date);
            EXPECT_DOUBLE_EQ(query->value(data).asDouble(), inv.data);
            EXPECT_EQ(query->value(situacao).asText(), states[inv.state]);
            EXPECT_EQ(query->value(almox).asText(),
                      std::to_string(inv.warehouse) + " - " + m_plant.warehouses.at(inv.warehouse));
            EXPECT_EQ(query->value(codigo).asInteger(), e.code);
            EXPECT_EQ(desc, e.description);
            // Weights are sums of doubles that may be added in a different order on each side,
            // hence the tolerance; unit counts are compared exactly.
            EXPECT_NEAR(query->value(saldoKg).asDouble(), e.previousKg, 1e-6);
            EXPECT_EQ(query->value(saldoUn).asInteger(), e.previousUnits);
            EXPECT_NEAR(query->value(contagemKg).asDouble(), e.countedKg, 1e-6);
            EXPECT_EQ(query->value(contagemUn).asInteger(), e.countedUnits);
            // The divergence is counted minus previous, so a shortage is negative: 90.5 kg counted
            // against 100 kg in stock gives -9.5.
            EXPECT_NEAR(query->value(divKg).asDouble(), e.countedKg - e.previousKg, 1e-6);
            EXPECT_EQ(query->value(divUn).asInteger(), e.countedUnits - e.previousUnits);
            ++checkedLines;
        }
        EXPECT_EQ(seen.size(), expected.size());
    }
    // Keeps the test from passing on a plant with few or no report rows.
    EXPECT_GT(checkedLines, 20);
}

TEST_F(RelatorioTest, readingsAtTheDateLimitsAreInTheDataAndCountOnTheirSide)
{
    // Readings exactly at a limit and just past it, as the generator places them.
    int mAtLimit = 0, mPastLimit = 0, aAtBase = 0, aPastBase = 0;
    for (const auto &r : m_plant.readings) {
        const auto &inv = m_plant.inventories.at(m_plant.inventoryProducts.at(r.inventoryProduct).first);
        const auto &box = m_plant.boxes.at(r.box);
        // 'M' readings are placed by the box's label date against this limit, 'A' readings by the
        // box's exit against the inventory's base date. The limit may be absent, so each test of
        // it checks that first.
        const auto limit = PlantSnapshot::labelLimit(inv);
        if (r.kind == 'M' && limit && box.label == *limit)
            ++mAtLimit;
        // "Just past" means within 0.01 day, about 14 minutes, and excludes the limit itself.
        if (r.kind == 'M' && limit && box.label > *limit && box.label < *limit + 0.01)
            ++mPastLimit;
        if (r.kind == 'A' && inv.base && box.exit && *box.exit == *inv.base)
            ++aAtBase;
        if (r.kind == 'A' && inv.base && box.exit && *box.exit > *inv.base
            && *box.exit < *inv.base + 0.01)
            ++aPastBase;
    }
    EXPECT_GT(mAtLimit, 0);
    EXPECT_GT(mPastLimit, 0);
    EXPECT_GT(aAtBase, 0);
    EXPECT_GT(aPastBase, 0);
}

TEST_F(RelatorioTest, labelsQueryListsTheBoxesReadUnderTheRule)
{
    auto query = m_session->prepare(korax::test::moduleStatement("Q_Caixas.sql"));
    int checked = 0;
    for (const auto &[ip, owner] : m_plant.inventoryProducts) {
        const auto &inv = m_plant.inventories.at(owner.first);
        // A multiset ignores order but keeps repeats: a box number that is expected twice must
        // also be listed twice.
        std::multiset<long long> expected;
        for (const auto &r : m_plant.readings) {
            if (r.inventoryProduct == ip && PlantSnapshot::readingCounts(inv, r, m_plant.boxes.at(r.box)))
                expected.insert(m_plant.boxes.at(r.box).number);
        }
        query->bind("ID_INVENTARIO_PRODUTO", Value::real(double(ip)));
        query->execute();
        std::multiset<long long> got;
        while (query->next())
            got.insert(query->value(0).asInteger());
        EXPECT_EQ(got, expected) << "inventory product " << ip;
        // Only products with at least one expected box are counted, so the final check requires
        // more than five non-empty comparisons.
        checked += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(checked, 5);
}

} // namespace
} // namespace korax::server::test
