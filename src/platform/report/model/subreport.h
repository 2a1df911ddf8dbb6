#pragma once

#include "elementbase.h"

#include <memory>

namespace korax::report {

struct Report;

// A child report printed in line with its band: its own pipeline, bands and columns.
// Copies of the element share the child report.
struct SubReport : ElementBase
{
    std::shared_ptr<Report> report;
};

} // namespace korax::report
