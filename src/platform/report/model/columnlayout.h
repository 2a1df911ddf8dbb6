#pragma once

#include "units.h"

#include <vector>

namespace korax::report {

// Detail cells side by side, filled left to right and row by row. Column starts are
// measured from the paper's left edge.
struct ColumnLayout
{
    int count = 1;
    std::vector<Micron> starts;
    Micron width = 0;
};

} // namespace korax::report
