/*
 * Generates a plant: reference data first, then products with their boxes, then inventories with
 * their readings, and last the pending postings. The products stay in memory because the
 * inventories choose their readings from each box's warehouse and dates. One random generator runs
 * through products and inventories, so adding, removing or moving a draw changes everything
 * generated after it. Box numbers also continue from one step to the next, since inventories add
 * boxes of their own. Output goes through a DemoWriter, so the generation does not depend on where
 * the data is stored.
 */
#include "korax/server/demo.h"

#include "clock.h"
#include "demo_names.h"
#include "demo_postings.h"
#include "demo_random.h"
#include "demo_generator.h"
#include "sqlite_demo_writer.h"
#include "storage.h"

#include <cmath>
#include <optional>

namespace korax::server {

namespace {

using demo::DemoRandom;
using demo::DemoWriter;

constexpr double kMinute = 1.0 / 1440.0;

// One box as kept in memory for the inventories; its weight is only written out. An empty exit
// means the box has not left stock.
struct Box
{
    std::int64_t id;
    int warehouse = 0;
    double label;
    double entry;
    std::optional<double> exit;

    bool inStockAt(int where, double t) const
    {
        // Entry counts from its exact moment and exit ends stock at its exact moment: a box that
        // leaves at t is no longer in stock at t.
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
    // False for n = 8, 17, 26 and so on, which are the products numbered 9, 18 and 27.
    return n % 9 != 8;
}

void writeBox(DemoWriter &writer, std::int64_t product, const Box &b, double weight)
{
    // The fourth value is derived from the number and so is as unique: box 7 gets 100000007.
    writer.box({b.id, product, b.warehouse, 100000000 + b.id, weight, b.label, b.entry, b.exit});
}

double minutes(double dayCount)
{
    return std::round(dayCount * 1440.0) / 1440.0;
}

void writeReferenceData(DemoWriter &writer, DemoSummary &summary)
{
    for (const auto &warehouse : demo::warehouses()) {
        writer.warehouse(warehouse.code, warehouse.name);
        ++summary.warehouses;
    }
    for (const auto &company : demo::companies()) {
        writer.company(company.code, company.name, company.cnpj);
        ++summary.companies;
    }
}

std::vector<Product> writeProductsAndBoxes(DemoWriter &writer, DemoRandom &random,
                                           const DemoOptions &options, double today,
                                           DemoSummary &summary, std::int64_t &nextBox)
{
    std::vector<Product> products;
    products.reserve(std::size_t(options.products));
    const int average = std::max(0, options.boxesPerProduct);
    for (int n = 0; n < options.products; ++n) {
        const demo::ProductName name = demo::productName(n);
        Product product;
        product.sequencial = n + 1;
        // Every ninth product is out of the catalogue; no random draw, so the
        // rest of the plant stays as the seed makes it.
        writer.product(product.sequencial, (int(name.species) + 1) * 100000 + n + 1,
                       name.description, isActiveProduct(n));

        // The bounds lie evenly around the average: 40 gives 20 and 60, while 1 gives 0 and 1, so
        // a product may have no boxes.
        const auto count = random.between(average / 2, average + average / 2);
        product.boxes.reserve(std::size_t(count));
        for (std::int64_t b = 0; b < count; ++b) {
            Box box;
            box.id = nextBox++;
            // The chance is drawn only for frozen products, because && stops at the first false
            // operand.
            box.warehouse = name.frozen && random.chance(0.4) ? demo::freezerWarehouse()
                                                                : demo::homeWarehouse(name.species);
            if (options.singleWarehouse)
                box.warehouse = options.singleWarehouse; // after the draw: the rest of the data stays
            // Starts 150 days before today and spreads over 148 days, so a draw of 0.5 gives today
            // - 76, rounded to the minute. Entry follows 30 minutes to two days later.
            box.label = minutes(today - 150 + random.unit() * 148);
            box.entry = box.label + double(random.between(30, 2880)) * kMinute;
            if (random.chance(0.45)) {
                // The exit falls between one hour and 40 days after entry. One that is not before
                // today is dropped, leaving the box in stock, but its draw has been used either
                // way.
                const double exit = box.entry + double(random.between(60, 60 * 24 * 40)) * kMinute;
                if (exit < today)
                    box.exit = exit;
            }
            const double weight = double(random.between(800, 3000)) / 100.0;
            writeBox(writer, product.sequencial, box, weight);
            product.boxes.push_back(box);
            ++summary.boxes;
        }
        products.push_back(std::move(product));
        ++summary.products;
    }
    return products;
}

// The dates follow the state: state 0 has neither start nor end, state 1 has a start, and state 2
// has both. The base date is independent of the state.
struct InventoryDates
{
    double data = 0;
    std::optional<double> start;
    std::optional<double> end;
    std::optional<double> base;
    int state = 0;
    int warehouse = 0;
};

void writeInventories(DemoWriter &writer, DemoRandom &random, const DemoOptions &options,
                      double today, std::vector<Product> &products, DemoSummary &summary,
                      std::int64_t &nextBox)
{
    // Runs on across all inventories, so each product line of an inventory has its own number for
    // the readings to refer to.
    std::int64_t nextInventoryProduct = 1;
    const int stockedWarehouses = demo::freezerWarehouse(); // 1..4 hold boxes
    for (int k = 0; k < options.inventories; ++k) {
        const std::int64_t id = k + 1;
        // With 8 inventories, k = 0 is dated 30 days before today and k = 7 two days before, both
        // at 07:00.
        InventoryDates d{};
        d.state = k % 3;
        d.warehouse = options.singleWarehouse ? options.singleWarehouse : 1 + k % stockedWarehouses;
        // Oldest first: the highest number is the newest inventory.
        d.data = today - 2 - 4.0 * (options.inventories - 1 - k) + 7.0 / 24;
        if (d.state >= 1)
            d.start = d.data + 1.0 / 24;
        if (d.state == 2)
            d.end = *d.start + double(random.between(180, 600)) * kMinute;
        // Base dates alternate while states repeat every three, so any six inventories in a row
        // cover all six combinations. The fraction 0.99998 is 23:59:58.
        if (k % 2 == 0)
            d.base = std::floor(d.data) - 1 + 0.99998; // end of the day before
        writer.inventory({id, d.data, d.start, d.end, d.base, d.state, d.warehouse,
                          "Inventário " + std::string(d.base ? "com" : "sem")
                              + " data base de estoque"});
        ++summary.inventories;

        // Stock time of the previous balance and the label limit of 'M' readings.
        const double stockTime = d.base ? *d.base
                                 : d.end ? std::floor(*d.end) + 0.99999 - 1
                                         : today;
        // Stays empty for an inventory with neither base date nor end; such an inventory gets no
        // limit boxes, and its stock time is today.
        std::optional<double> labelLimit;
        if (d.base)
            labelLimit = std::floor(*d.base) + 0.99998;
        else if (d.end)
            labelLimit = std::floor(*d.end) + 0.99999 - 1;

        int limitCases = 0;
        for (Product &product : products) {
            // A single box of this warehouse is enough, whatever its dates, so a product whose
            // boxes have all left is still listed.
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
                // The first box is labelled exactly at the limit and the second one minute past
                // it. Neither has an exit, so the label alone separates them.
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
                    writeBox(writer, product.sequencial, box, double(random.between(800, 3000)) / 100.0);
                    // The box joins the product for good, so later inventories treat it as an
                    // ordinary box. It must be added before pointers into product.boxes are
                    // collected below, since growing the vector would invalidate them.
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
                // Limit boxes get their readings from limitReadings further down; taking them here
                // as well could read them twice.
                bool forced = false;
                for (const auto &f : limitReadings)
                    forced = forced || f.first == b.id;
                if (forced)
                    continue;
                // Boxes in stock at the stock time are expected in the count. The rest, other
                // warehouses' boxes included, are candidates for extra readings if labelled in
                // time.
                if (b.inStockAt(d.warehouse, stockTime))
                    read.push_back(&b);
                else if (b.label <= readable)
                    others.push_back(&b);
            }
            // Modes 0 to 5 read exactly the expected boxes, 6 and 7 miss up to three, and 8 and 9
            // add one or two when there are candidates.
            if (mode >= 6 && mode <= 7) {
                // Capped at the number of expected boxes, so the loop never picks from an empty
                // list.
                auto missed = std::min<std::int64_t>(random.between(1, 3), std::int64_t(read.size()));
                while (missed-- > 0)
                    read.erase(read.begin() + random.between(0, std::int64_t(read.size()) - 1));
            } else if (mode >= 8 && !others.empty()) {
                const auto extra = std::min<std::int64_t>(random.between(1, 2),
                                                          std::int64_t(others.size()));
                for (std::int64_t e = 0; e < extra; ++e) {
                    const auto pick = std::size_t(random.between(0, std::int64_t(others.size()) - 1));
                    read.push_back(others[pick]);
                    // Removed once picked, so the same box cannot be added twice.
                    others.erase(others.begin() + std::ptrdiff_t(pick));
                }
            }
            const double countStart = d.start.value_or(d.data);
            for (const Box *b : read) {
                // 'A' marks a box that left after the stock time; a box with no exit, or an
                // earlier one, is 'M'.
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
    demo::SqliteDemoWriter writer(dataDir);
    return demo::writeDemoData(writer, options);
}

namespace demo {

DemoSummary writeDemoData(DemoWriter &writer, const DemoOptions &options)
{
    // Checked before the writer starts, so refused sizes write nothing. Zero is allowed.
    if (options.products < 0 || options.boxesPerProduct < 0 || options.inventories < 0)
        throw oraError(Ora::DemoSizes);
    writer.start();
    // Cut to midnight, so 45000.75 works as 45000; a negative day takes the local clock, as 0
    // does.
    const double today = std::floor(options.today > 0 ? options.today : localNowDayCount());
    DemoRandom random(options.seed);
    DemoSummary summary;
    writeReferenceData(writer, summary);
    std::int64_t nextBox = 1;
    auto products = writeProductsAndBoxes(writer, random, options, today, summary, nextBox);
    writeInventories(writer, random, options, today, products, summary, nextBox);
    summary.pendingPostings = writePendingPostings(writer, today);
    writer.finish();
    return summary;
}

} // namespace demo

} // namespace korax::server
