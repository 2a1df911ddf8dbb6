#include "subreportbuilder.h"

#include "bandbuilder.h"

#include "../model/report.h"

#include <algorithm>

namespace korax::report {

SubReportBuilder::SubReportBuilder(BandBuilder &bands)
    : m_bands(bands)
{
}

Block SubReportBuilder::build(Report &child, Micron originX)
{
    Block block;
    if (child.beforePrint)
        child.beforePrint();
    DataSource *source = child.pipeline;
    if (!source || !source->isActive())
        return block;
    source->first();
    if (source->eof())
        return block;

    CalcTotals totals;
    totals.reset(child);
    const ColumnLayout &columns = child.columns;
    const int count = std::max(1, columns.count);
    auto columnX = [&](int column) {
        if (column < int(columns.starts.size()))
            return columns.starts[size_t(column)];
        return originX + column * columns.width;
    };

    Micron y = 0;
    auto addBand = [&](Band &band, Micron x) {
        Block part = m_bands.build(band, source, totals, x);
        const Micron height = part.height;
        block.append(std::move(part), y);
        return height;
    };

    y += addBand(child.title, originX);

    // Column headers sit at the top of every column.
    Micron headerHeight = 0;
    for (int column = 0; column < count; ++column) {
        Block part = m_bands.build(child.columnHeader, source, totals, columnX(column));
        headerHeight = std::max(headerHeight, part.height);
        block.append(std::move(part), y);
    }
    y += headerHeight;

    int column = 0;
    Micron rowHeight = 0;
    while (!source->eof()) {
        if (column == 0 && y > 0)
            block.breaks.push_back(y);
        totals.accumulate(*source);
        Block cell = m_bands.build(child.detail, source, totals, columnX(column));
        rowHeight = std::max(rowHeight, cell.height);
        block.append(std::move(cell), y);
        source->next();
        if (++column == count) {
            y += rowHeight;
            column = 0;
            rowHeight = 0;
        }
    }
    y += rowHeight;
    block.breaks.push_back(y);

    Micron footerHeight = 0;
    for (int c = 0; c < count; ++c) {
        Block part = m_bands.build(child.columnFooter, source, totals, columnX(c));
        footerHeight = std::max(footerHeight, part.height);
        block.append(std::move(part), y);
    }
    y += footerHeight;
    y += addBand(child.summary, originX);
    block.height = y;
    std::sort(block.breaks.begin(), block.breaks.end());
    block.breaks.erase(std::unique(block.breaks.begin(), block.breaks.end()), block.breaks.end());
    return block;
}

} // namespace korax::report
