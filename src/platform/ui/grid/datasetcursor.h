#pragma once


namespace korax::db {
class DataSet;
}

namespace korax::ui {

// Reads rows of a dataset by position for a view. The dataset offers one
// current row and forward fetching, so reading row n means walking its cursor
// there; the walk runs with the dataset's signals blocked, and the cursor
// (position, bof, eof) is put back afterwards, so its consumers see nothing.
// The rows read stay in the dataset's cache, where the view reads their values.
class DataSetCursor
{
public:
    explicit DataSetCursor(db::DataSet *dataSet) : m_dataSet(dataSet) {}

    // 0-based current row; -1 when there is none.
    int position() const;

    // Reads rows from index `from` on, up to `count` of them; `read` tells how many.
    // Returns false when the dataset has no row past the last one read.
    bool readRows(int from, int count, int &read);

    // Makes `row` current; consumers see one move (one scroll notification).
    void moveTo(int row);

private:
    // Walks to `row` without notifications; false when the dataset ends first.
    bool walkTo(int row);

    db::DataSet *m_dataSet;
};

} // namespace korax::ui
