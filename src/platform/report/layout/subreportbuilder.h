#pragma once

#include "block.h"

namespace korax::report {

class BandBuilder;
struct Report;

// Lays out a child report in line with its parent's band: title, the detail records
// in columns (left to right, row by row), the column footer and the summary. The
// block may be split between rows.
class SubReportBuilder
{
public:
    explicit SubReportBuilder(BandBuilder &bands);

    // originX: paper x of the sub-report element's left edge.
    Block build(Report &child, Micron originX);

private:
    BandBuilder &m_bands;
};

} // namespace korax::report
