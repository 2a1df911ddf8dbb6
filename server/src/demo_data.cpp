#include "korax/server/demo.h"

#include "clock.h"
#include "demo_names.h"
#include "demo_postings.h"
#include "demo_random.h"
#include "schema.h"
#include "sqlite_util.h"
#include "storage.h"

#include <sqlite3.h>

#include <cmath>
#include <optional>

namespace korax::server {

namespace {

using demo::DemoRandom;

constexpr double kMinute = 1.0 / 1440.0;

struct Box
{
    std::int64_t id;
    int warehouse = 0;
    double label;
    double entry;
    std::optional<double> exit;

    bool inStockAt(int where, double t) const
    {
        return warehouse == where && entry <= t && (!exit || *exit > t);
    }
};

struct Product
{
    std::int64_t sequencial;
    std::vector<Box> boxes;
};

bool isActiveProduct(int n)
{
    return n % 9 != 8;
}

double minutes(double dayCount)
{
    return std::round(dayCount * 1440.0) / 1440.0;
}

// Prepared inserts on one connection with every schema attached.
class Writer
{
public:
    explicit Writer(sqlite3 *db)
        : m_db(db)
        , m_box(prepare(db, "INSERT INTO korax_pcp.LOTE_ENTRADA (ID_LOTE_ENTRADA, SEQUENCIAL_PRODUTO,"
                            " CODIGO_ALMOXARIFADO, NUMERO_CAIXA, PESO, DATA_ETIQUETA,"
                            " DATA_MOVIMENTACAO_ENTRADA, DATA_MOVIMENTACAO_SAIDA)"
                            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"))
        , m_reading(prepare(db, "INSERT INTO korax_pcp.INVENTARIO_CONTAGEM (ID_INVENTARIO_PRODUTO,"
                                " ID_LOTE_ENTRADA, LEITURA, DATA_LEITURA) VALUES (?1, ?2, ?3, ?4)"))
        , m_inventoryProduct(prepare(db, "INSERT INTO korax_pcp.INVENTARIO_PRODUTO"
                                         " (ID_INVENTARIO_PRODUTO, ID_INVENTARIO, SEQUENCIAL_PRODUTO)"
                                         " VALUES (?1, ?2, ?3)"))
    {
    }

    void box(std::int64_t product, const Box &b, double weight)
    {
        sqlite3_stmt *s = m_box.get();
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, b.id);
        sqlite3_bind_int64(s, 2, product);
        sqlite3_bind_int(s, 3, b.warehouse);
        sqlite3_bind_int64(s, 4, 100000000 + b.id);
        sqlite3_bind_double(s, 5, weight);
        sqlite3_bind_double(s, 6, b.label);
        sqlite3_bind_double(s, 7, b.entry);
        if (b.exit)
            sqlite3_bind_double(s, 8, *b.exit);
        else
            sqlite3_bind_null(s, 8);
        step(m_db, s);
    }

    void inventoryProduct(std::int64_t id, std::int64_t inventory, std::int64_t product)
    {
        sqlite3_stmt *s = m_inventoryProduct.get();
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_int64(s, 2, inventory);
        sqlite3_bind_int64(s, 3, product);
        step(m_db, s);
    }

    void reading(std::int64_t inventoryProduct, std::int64_t box, char kind, double when)
    {
        sqlite3_stmt *s = m_reading.get();
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, inventoryProduct);
        sqlite3_bind_int64(s, 2, box);
        const char text[2] = {kind, 0};
        sqlite3_bind_text(s, 3, text, 1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 4, when);
        step(m_db, s);
    }

private:
    sqlite3 *m_db;
    StmtHandle m_box;
    StmtHandle m_reading;
    StmtHandle m_inventoryProduct;
};

void writeReferenceData(sqlite3 *db, DemoSummary &summary)
{
    StmtHandle w = prepare(db, "INSERT INTO korax_mat.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME)"
                               " VALUES (?1, ?2)");
    for (const auto &warehouse : demo::warehouses()) {
        sqlite3_reset(w.get());
        sqlite3_bind_int(w.get(), 1, warehouse.code);
        bindText(w.get(), 2, warehouse.name);
        step(db, w.get());
        ++summary.warehouses;
    }
    StmtHandle c = prepare(db, "INSERT INTO korax_fis.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ)"
                               " VALUES (?1, ?2, ?3)");
    for (const auto &company : demo::companies()) {
        sqlite3_reset(c.get());
        sqlite3_bind_int(c.get(), 1, company.code);
        bindText(c.get(), 2, company.name);
        bindText(c.get(), 3, company.cnpj);
        step(db, c.get());
        ++summary.companies;
    }
}

std::vector<Product> writeProductsAndBoxes(sqlite3 *db, Writer &writer, DemoRandom &random,
                                           const DemoOptions &options, double today,
                                           DemoSummary &summary, std::int64_t &nextBox)
{
    StmtHandle p = prepare(db, "INSERT INTO korax_ven.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO,"
                               " DESCRICAO, UNIDADE, ATIVO) VALUES (?1, ?2, ?3, 'KG', ?4)");
    std::vector<Product> products;
    products.reserve(std::size_t(options.products));
    const int average = std::max(0, options.boxesPerProduct);
    for (int n = 0; n < options.products; ++n) {
        const demo::ProductName name = demo::productName(n);
        Product product;
        product.sequencial = n + 1;
        sqlite3_reset(p.get());
        sqlite3_bind_int64(p.get(), 1, product.sequencial);
        sqlite3_bind_int64(p.get(), 2, (int(name.species) + 1) * 100000 + n + 1);
        bindText(p.get(), 3, name.description);
        // Every ninth product is out of the catalogue; no random draw, so the
        // rest of the plant stays as the seed makes it.
        sqlite3_bind_int(p.get(), 4, isActiveProduct(n) ? 1 : 0);
        step(db, p.get());

        const auto count = random.between(average / 2, average + average / 2);
        product.boxes.reserve(std::size_t(count));
        for (std::int64_t b = 0; b < count; ++b) {
            Box box;
            box.id = nextBox++;
            box.warehouse = name.frozen && random.chance(0.4) ? demo::freezerWarehouse()
                                                                : demo::homeWarehouse(name.species);
            if (options.singleWarehouse)
                box.warehouse = options.singleWarehouse; // after the draw: the rest of the data stays
            box.label = minutes(today - 150 + random.unit() * 148);
            box.entry = box.label + double(random.between(30, 2880)) * kMinute;
            if (random.chance(0.45)) {
                const double exit = box.entry + double(random.between(60, 60 * 24 * 40)) * kMinute;
                if (exit < today)
                    box.exit = exit;
            }
            const double weight = double(random.between(800, 3000)) / 100.0;
            writer.box(product.sequencial, box, weight);
            product.boxes.push_back(box);
            ++summary.boxes;
        }
        products.push_back(std::move(product));
        ++summary.products;
    }
    return products;
}

struct InventoryDates
{
    double data = 0;
    std::optional<double> start;
    std::optional<double> end;
    std::optional<double> base;
    int state = 0;
    int warehouse = 0;
};

void writeInventories(sqlite3 *db, Writer &writer, DemoRandom &random, const DemoOptions &options,
                      double today, std::vector<Product> &products, DemoSummary &summary,
                      std::int64_t &nextBox)
{
    StmtHandle inv = prepare(db, "INSERT INTO korax_pcp.INVENTARIO (ID_INVENTARIO, DATA,"
                                 " DATA_INICIO_CONTAGEM, DATA_FIM_CONTAGEM, DATA_BASE_ESTOQUE,"
                                 " SITUACAO, CODIGO_ALMOXARIFADO, OBSERVACAO)"
                                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    auto bindOptional = [](sqlite3_stmt *s, int i, const std::optional<double> &v) {
        if (v)
            sqlite3_bind_double(s, i, *v);
        else
            sqlite3_bind_null(s, i);
    };
    std::int64_t nextInventoryProduct = 1;
    const int stockedWarehouses = demo::freezerWarehouse(); // 1..4 hold boxes
    for (int k = 0; k < options.inventories; ++k) {
        const std::int64_t id = k + 1;
        InventoryDates d{};
        d.state = k % 3;
        d.warehouse = options.singleWarehouse ? options.singleWarehouse : 1 + k % stockedWarehouses;
        // Oldest first: the highest number is the newest inventory.
        d.data = today - 2 - 4.0 * (options.inventories - 1 - k) + 7.0 / 24;
        if (d.state >= 1)
            d.start = d.data + 1.0 / 24;
        if (d.state == 2)
            d.end = *d.start + double(random.between(180, 600)) * kMinute;
        if (k % 2 == 0)
            d.base = std::floor(d.data) - 1 + 0.99998; // end of the day before
        sqlite3_reset(inv.get());
        sqlite3_bind_int64(inv.get(), 1, id);
        sqlite3_bind_double(inv.get(), 2, d.data);
        bindOptional(inv.get(), 3, d.start);
        bindOptional(inv.get(), 4, d.end);
        bindOptional(inv.get(), 5, d.base);
        sqlite3_bind_int(inv.get(), 6, d.state);
        sqlite3_bind_int(inv.get(), 7, d.warehouse);
        const std::string note = "Inventário " + std::string(d.base ? "com" : "sem")
                                 + " data base de estoque";
        bindText(inv.get(), 8, note);
        step(db, inv.get());
        ++summary.inventories;

        // Stock time of the previous balance and the label limit of 'M' readings.
        const double stockTime = d.base ? *d.base
                                 : d.end ? std::floor(*d.end) + 0.99999 - 1
                                         : today;
        std::optional<double> labelLimit;
        if (d.base)
            labelLimit = std::floor(*d.base) + 0.99998;
        else if (d.end)
            labelLimit = std::floor(*d.end) + 0.99999 - 1;

        int limitCases = 0;
        for (Product &product : products) {
            bool stocked = false;
            for (const Box &b : product.boxes)
                stocked = stocked || b.warehouse == d.warehouse;
            if (!stocked)
                continue;
            const std::int64_t ip = nextInventoryProduct++;
            writer.inventoryProduct(ip, id, product.sequencial);
            ++summary.inventoryProducts;
            if (d.state == 0)
                continue; // count not started: no readings

            // Boxes at the date limits, for the first products of each inventory, always
            // read so that each side of every limit shows in the count.
            std::vector<std::pair<std::int64_t, char>> limitReadings;
            if (labelLimit && limitCases < 2) {
                ++limitCases;
                std::vector<std::pair<Box, char>> limitBoxes{
                    {Box{nextBox++, d.warehouse, *labelLimit, *labelLimit + kMinute, {}}, 'M'},
                    {Box{nextBox++, d.warehouse, *labelLimit + kMinute, *labelLimit + 2 * kMinute, {}},
                     'M'}};
                if (d.base) {
                    // left exactly at the base date, and one minute after it
                    limitBoxes.push_back({Box{nextBox++, d.warehouse, *d.base - 3, *d.base - 2, *d.base}, 'A'});
                    limitBoxes.push_back(
                        {Box{nextBox++, d.warehouse, *d.base - 3, *d.base - 2, *d.base + kMinute}, 'A'});
                }
                for (const auto &[box, kind] : limitBoxes) {
                    writer.box(product.sequencial, box, double(random.between(800, 3000)) / 100.0);
                    product.boxes.push_back(box);
                    limitReadings.emplace_back(box.id, kind);
                    ++summary.boxes;
                }
            }

            // zero variance mostly, some boxes missed (negative), some extra boxes read (positive)
            const auto mode = random.between(0, 9);
            const double readable = labelLimit.value_or(stockTime);
            std::vector<const Box *> read;
            std::vector<const Box *> others;
            for (const Box &b : product.boxes) {
                bool forced = false;
                for (const auto &f : limitReadings)
                    forced = forced || f.first == b.id;
                if (forced)
                    continue;
                if (b.inStockAt(d.warehouse, stockTime))
                    read.push_back(&b);
                else if (b.label <= readable)
                    others.push_back(&b);
            }
            if (mode >= 6 && mode <= 7) {
                auto missed = std::min<std::int64_t>(random.between(1, 3), std::int64_t(read.size()));
                while (missed-- > 0)
                    read.erase(read.begin() + random.between(0, std::int64_t(read.size()) - 1));
            } else if (mode >= 8 && !others.empty()) {
                const auto extra = std::min<std::int64_t>(random.between(1, 2),
                                                          std::int64_t(others.size()));
                for (std::int64_t e = 0; e < extra; ++e) {
                    const auto pick = std::size_t(random.between(0, std::int64_t(others.size()) - 1));
                    read.push_back(others[pick]);
                    others.erase(others.begin() + std::ptrdiff_t(pick));
                }
            }
            const double countStart = d.start.value_or(d.data);
            for (const Box *b : read) {
                const char kind = b->exit && *b->exit > stockTime ? 'A' : 'M';
                writer.reading(ip, b->id, kind,
                               countStart + double(random.between(0, 240)) * kMinute);
                ++summary.readings;
            }
            for (const auto &[boxId, kind] : limitReadings) {
                writer.reading(ip, boxId, kind, countStart);
                ++summary.readings;
            }
        }
    }
}

} // namespace

DemoSummary generateDemoData(const std::string &dataDir, const DemoOptions &options)
{
    requireServer(dataDir);
    if (options.products < 0 || options.boxesPerProduct < 0 || options.inventories < 0)
        throw oraError(Ora::DemoSizes);
    DbHandle handle = openDatabase(":memory:", true);
    sqlite3 *db = handle.get();
    for (const std::string &schema : schemaNames()) {
        StmtHandle attach = prepare(db, "ATTACH DATABASE ?1 AS " + schema);
        bindText(attach.get(), 1, schemaPath(dataDir, schema));
        step(db, attach.get());
        // One bulk transaction: a crash leaves the load to be redone, so no syncs.
        exec(db, "PRAGMA " + schema + ".synchronous = OFF");
        exec(db, "PRAGMA " + schema + ".cache_size = -65536");
    }
    {
        StmtHandle count = prepare(db, "SELECT (SELECT count(*) FROM korax_ven.PRODUTO)"
                                       " + (SELECT count(*) FROM korax_pcp.INVENTARIO)");
        step(db, count.get());
        if (sqlite3_column_int64(count.get(), 0) > 0)
            throw oraError(Ora::DemoDataPresent);
    }
    // Indexes go after the load: a million boxes insert far faster without them.
    for (const std::string &schema : schemaNames()) {
        for (const IndexDefinition &index : schemaIndexes(schema))
            exec(db, dropIndexSql(schema, index));
    }

    const double today = std::floor(options.today > 0 ? options.today : localNowDayCount());
    DemoRandom random(options.seed);
    DemoSummary summary;
    exec(db, "BEGIN");
    try {
        Writer writer(db);
        writeReferenceData(db, summary);
        std::int64_t nextBox = 1;
        auto products = writeProductsAndBoxes(db, writer, random, options, today, summary, nextBox);
        writeInventories(db, writer, random, options, today, products, summary, nextBox);
        summary.pendingPostings = demo::writePendingPostings(db, today);
        for (const std::string &schema : schemaNames()) {
            for (const IndexDefinition &index : schemaIndexes(schema))
                exec(db, createIndexSql(schema, index));
        }
        exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    for (const std::string &schema : schemaNames())
        exec(db, "ANALYZE " + schema);
    return summary;
}

} // namespace korax::server
