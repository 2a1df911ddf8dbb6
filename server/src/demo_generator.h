#pragma once

#include "korax/server/demo.h"
#include "korax/server/init.h"

#include "demo_writer.h"

namespace korax::server::demo {

// The seeded plant: the same options give the same rows, whichever writer takes them.
DemoSummary writeDemoData(DemoWriter &writer, const DemoOptions &options);

// The demo part of a server's initialisation options.
inline DemoOptions demoOptionsOf(const InitOptions &options)
{
    DemoOptions demo;
    demo.products = options.products;
    demo.boxesPerProduct = options.boxesPerProduct;
    demo.inventories = options.inventories;
    demo.seed = options.seed;
    demo.singleWarehouse = options.singleWarehouse;
    demo.today = options.today;
    return demo;
}

} // namespace korax::server::demo
