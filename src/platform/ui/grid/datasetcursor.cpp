#include "datasetcursor.h"

#include <korax/db/dataset.h>

#include <QSignalBlocker>

#include <cstdlib>

namespace korax::ui {

int DataSetCursor::position() const
{
    return m_dataSet->recNo() - 1;
}

bool DataSetCursor::walkTo(int row)
{
    int here = position();
    if (row < 0)
        return false;
    // From the first row when that is the shorter way back.
    if (here < 0 || (row < here && row < here - row)) {
        m_dataSet->first();
        here = position();
        if (here < 0)
            return false;
    }
    while (here < row) {
        m_dataSet->next();
        const int now = position();
        if (now == here)
            return false;
        here = now;
    }
    while (here > row) {
        m_dataSet->prior();
        here = position();
    }
    return true;
}

bool DataSetCursor::readRows(int from, int count, int &read)
{
    const int saved = position();
    const bool savedBof = m_dataSet->bof();
    const bool savedEof = m_dataSet->eof();
    const QSignalBlocker blocker(m_dataSet);
    // Put the cursor back as its consumers left it, also when a fetch fails.
    // (eof with a row means the source is exhausted, so last() fetches
    // nothing; bof is only ever set on the first row.)
    const auto restore = [&] {
        if (savedEof && saved >= 0)
            m_dataSet->last();
        else if (saved <= 0 || savedBof)
            m_dataSet->first();
        else
            walkTo(saved);
    };
    bool more = true;
    read = 0;
    try {
        if (walkTo(from)) {
            for (int i = 0; i < count; ++i) {
                ++read;
                m_dataSet->next();
                if (m_dataSet->eof()) {
                    more = false;
                    break;
                }
            }
        } else {
            more = false;
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return more;
}

void DataSetCursor::moveTo(int row)
{
    const int here = position();
    if (row == here || row < 0)
        return;
    // Walk silently to the neighbour, then take the last step in the open.
    const int neighbour = row > here ? row - 1 : row + 1;
    {
        const QSignalBlocker blocker(m_dataSet);
        if (!walkTo(neighbour))
            return;
    }
    if (row > neighbour)
        m_dataSet->next();
    else
        m_dataSet->prior();
}

} // namespace korax::ui
