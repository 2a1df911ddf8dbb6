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
    // Each writes its element's items into the band's block and returns the element's
    // bottom, relative to the band's top.
    Micron buildElement(const Element &element, const DataSource *source, const CalcTotals &totals,
                        Micron originX, Block &into);
    Micron buildText(const TextElementBase &e, QString text, Micron originX, Block &into,
                     PageField pageField = PageField::None);
    Micron buildMemo(const Memo &memo, const DataSource *source, Micron originX, Block &into);

    TextMeasurer &m_measurer;
    QString m_printDate;
};

} // namespace korax::report
