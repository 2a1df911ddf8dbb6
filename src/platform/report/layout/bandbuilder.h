#pragma once

#include "block.h"
#include "calctotals.h"
#include "textmeasurer.h"

#include "../model/band.h"

namespace korax::report {

class DataSource;

// Turns one band into a block: runs its before-print event, reads the pipeline's
// current record, measures auto-sized and wrapped texts and lays out sub-reports.
class BandBuilder
{
public:
    BandBuilder(TextMeasurer &measurer, QString printDate);

    // originX: the paper x of the band's left edge.
    Block build(Band &band, const DataSource *source, const CalcTotals &totals, Micron originX);

    TextMeasurer &measurer() { return m_measurer; }
    const QString &printDate() const { return m_printDate; }

private:
    struct Placed
    {
        Block block;
        Micron bottom = 0; // relative to the band's top
    };
    Placed buildElement(const Element &element, const DataSource *source,
                        const CalcTotals &totals, Micron originX);
    Placed buildText(const TextElementBase &e, QString text, Micron originX,
                     PageField pageField = PageField::None);
    Placed buildMemo(const Memo &memo, const DataSource *source, Micron originX);

    TextMeasurer &m_measurer;
    QString m_printDate;
};

} // namespace korax::report
