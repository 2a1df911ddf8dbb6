#include "plant_snapshot.h"
#include "server_fixture.h"

#include <korax/server/demo.h>
#include <korax/server/error.h>
#include <korax/server/init.h>

#include <sqlite3.h>

#include <set>

namespace korax::server::test {
namespace {

// Every row of every table of the plant, as text, in key order.
std::string dump(const std::string &dataDir)
{
    std::string out;
    for (const char *schema : {"korax_mat", "korax_ven", "korax_fis", "korax_pcp"}) {
        sqlite3 *db = nullptr;
        const std::string path = dataDir + "/" + schema + ".db";
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return "cannot open " + path;
        std::vector<std::string> tables;
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const auto &table : tables) {
            out += "#" + table + "\n";
            sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\" ORDER BY rowid").c_str(), -1,
                               &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    const auto *t = sqlite3_column_text(s, c);
                    out += t ? reinterpret_cast<const char *>(t) : "<null>";
                    out += '|';
                }
                out += '\n';
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
    }
    return out;
}

class DemoDataTest : public ServerFixture
{
protected:
    std::string generate(const std::string &name, std::uint64_t seed, int singleWarehouse = 0)
    {
        InitOptions options;
        options.dataDir = m_tmp.filePath(QString::fromStdString(name)).toStdString();
        options.user = kUser;
        options.password = kPassword;
        options.rolePassword = kRolePassword;
        initServer(options);
        DemoOptions demo;
        demo.products = 30;
        demo.boxesPerProduct = 10;
        demo.inventories = 6;
        demo.seed = seed;
        demo.singleWarehouse = singleWarehouse;
        demo.today = fixedToday();
        m_summary = generateDemoData(options.dataDir, demo);
        return options.dataDir;
    }

    DemoSummary m_summary;
};

TEST_F(DemoDataTest, theSameSeedGivesTheSameDataAndAnotherSeedOtherData)
{
    const std::string a = dump(generate("a", 42));
    const std::string b = dump(generate("b", 42));
    const std::string c = dump(generate("c", 43));
    EXPECT_GT(a.size(), 10000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(DemoDataTest, thePlantHasEveryInventoryStateAndEveryKindOfVariance)
{
    const std::string dir = generate("plant", 9);
    EXPECT_EQ(m_summary.inventories, 6);
    EXPECT_EQ(m_summary.products, 30);
    const PlantSnapshot plant = PlantSnapshot::read(dir);
    EXPECT_EQ(plant.boxes.size(), std::size_t(m_summary.boxes));
    EXPECT_EQ(plant.readings.size(), std::size_t(m_summary.readings));

    std::set<std::pair<int, bool>> stateAndBase;
    for (const auto &[id, inv] : plant.inventories)
        stateAndBase.insert({inv.state, inv.base.has_value()});
    EXPECT_EQ(stateAndBase.size(), 6u) << "each state with and without a stock base date";

    std::set<char> kinds;
    for (const auto &r : plant.readings)
        kinds.insert(r.kind);
    EXPECT_EQ(kinds, (std::set<char>{'A', 'M'}));

    int positive = 0, negative = 0, zero = 0;
    for (const auto &[id, inv] : plant.inventories) {
        if (inv.state == 0 || !PlantSnapshot::labelLimit(inv))
            continue;
        const double t = PlantSnapshot::stockTime(inv, 0);
        for (const auto &[ip, owner] : plant.inventoryProducts) {
            if (owner.first != id)
                continue;
            long long units = 0;
            for (const auto &[boxId, box] : plant.boxes) {
                if (box.product == owner.second && box.warehouse == inv.warehouse && box.entry <= t
                    && (!box.exit || *box.exit > t))
                    --units;
            }
            for (const auto &r : plant.readings) {
                if (r.inventoryProduct == ip && PlantSnapshot::readingCounts(inv, r, plant.boxes.at(r.box)))
                    ++units;
            }
            (units > 0 ? positive : units < 0 ? negative : zero) += 1;
        }
    }
    EXPECT_GT(positive, 0);
    EXPECT_GT(negative, 0);
    EXPECT_GT(zero, 0);

    for (const auto &[id, box] : plant.boxes) {
        ASSERT_GE(box.weight, 8.0);
        ASSERT_LE(box.weight, 30.0);
        ASSERT_NEAR(box.weight * 100, std::round(box.weight * 100), 1e-6);
        ASSERT_LE(box.label, box.entry);
    }
    bool beef = false, pork = false, poultry = false;
    for (const auto &[seq, product] : plant.products) {
        beef = beef || product.description.find("BOVIN") != std::string::npos;
        pork = pork || product.description.find("SUÍN") != std::string::npos;
        poultry = poultry || product.description.find("FRANGO") != std::string::npos;
    }
    EXPECT_TRUE(beef && pork && poultry);
    EXPECT_EQ(plant.warehouses.at(1), "Câmara Fria 01 - Bovinos");
}

TEST_F(DemoDataTest, generatingTwiceIntoTheSameServerIsRefused)
{
    const std::string dir = generate("twice", 1);
    const std::string before = dump(dir);
    DemoOptions again;
    again.today = fixedToday();
    EXPECT_THROW(generateDemoData(dir, again), Error);
    EXPECT_EQ(dump(dir), before);
}

// The benchmarks' plants: a "1,000-product" inventory holds 1,000 products.
TEST_F(DemoDataTest, withOneWarehouseEveryInventoryHoldsEveryProduct)
{
    const PlantSnapshot spread = PlantSnapshot::read(generate("spread", 5));
    std::map<long long, int> spreadCounts;
    for (const auto &[id, ip] : spread.inventoryProducts)
        ++spreadCounts[ip.first];
    for (const auto &[inventory, count] : spreadCounts)
        EXPECT_LT(count, 30) << "an inventory of the usual plant holds part of the products";

    const PlantSnapshot single = PlantSnapshot::read(generate("single", 5, 2));
    std::map<long long, std::set<long long>> products;
    for (const auto &[id, ip] : single.inventoryProducts)
        products[ip.first].insert(ip.second);
    ASSERT_EQ(products.size(), 6u);
    for (const auto &[inventory, held] : products)
        EXPECT_EQ(held.size(), 30u) << "inventory " << inventory;
    for (const auto &[id, inv] : single.inventories)
        EXPECT_EQ(inv.warehouse, 2);
    EXPECT_GT(single.readings.size(), 0u);
}

TEST_F(DemoDataTest, everyNinthProductIsInactive)
{
    const std::string dir = generate("active", 7);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir + "/korax_ven.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT SEQUENCIAL_PRODUTO FROM PRODUTO WHERE ATIVO = 0 ORDER BY 1", -1,
                       &s, nullptr);
    std::vector<int> inactive;
    while (sqlite3_step(s) == SQLITE_ROW)
        inactive.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    EXPECT_EQ(inactive, (std::vector<int>{9, 18, 27}));
}

} // namespace
} // namespace korax::server::test
