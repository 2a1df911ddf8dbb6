#pragma once

#include "korax/server/export.h"

#include <cstdint>
#include <string>

namespace korax::server {

// Sizes and seed of a generated plant. The same options always give the same data.
struct DemoOptions
{
    int products = 60;
    int boxesPerProduct = 40;   // average boxes per product
    int inventories = 8;        // states cycle 0, 1, 2; stock base date on every other one
    std::uint64_t seed = 1;
    // 0: boxes lie in the warehouses of their species, so an inventory holds part of the
    // products; N: every box and every inventory in warehouse N, so each inventory holds
    // every product (the benchmarks' plants).
    int singleWarehouse = 0;
    // The day the data is "generated on" (day count, midnight); 0 takes today's date.
    // Tests pass a fixed day so the data does not depend on the clock.
    double today = 0;
};

// What the generator wrote.
struct DemoSummary
{
    int warehouses = 0;
    int products = 0;
    long long boxes = 0;
    int inventories = 0;
    long long inventoryProducts = 0;
    long long readings = 0;
    int companies = 0;
    int pendingPostings = 0;  // documents whose online accounting posting fails
};

// Fills the schema files of an initialised server that holds no plant data yet.
KORAX_SERVER_EXPORT DemoSummary generateDemoData(const std::string &dataDir,
                                                 const DemoOptions &options);

} // namespace korax::server
