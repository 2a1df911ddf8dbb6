#pragma once

#include "korax/server/demo.h"

#include "demo_writer.h"

namespace korax::server::demo {

// The seeded plant: the same options give the same rows, whichever writer takes them.
DemoSummary writeDemoData(DemoWriter &writer, const DemoOptions &options);

} // namespace korax::server::demo
