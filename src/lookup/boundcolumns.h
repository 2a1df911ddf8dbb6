#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korax::ui {
class DataGrid;
}

namespace korax::lookup {

// A fixed column of a grid, bound to one of the dataset's fields at each call.
struct BoundColumn
{
    QString name;
    QString fieldName;      // empty: bound to nothing
    bool visible = true;
    QString caption;        // null: the field's name
    bool checkBox = false;  // check-box editor, "1" checked, "0" unchecked; the only editable kind
};

// The columns of a grid as fixed positions: a call binds each position to a
// field, shows or hides it, and applies the lot to the grid. Positions past
// the last are a list-index error.
class BoundColumns
{
public:
    explicit BoundColumns(const QStringList &names);

    int count() const { return int(m_columns.size()); }
    BoundColumn &at(int position);
    const BoundColumn &at(int position) const;

    // Each field of the grid's open dataset takes the look of the visible
    // column bound to it; a field no visible column shows is hidden.
    void applyTo(korax::ui::DataGrid &grid) const;

private:
    std::vector<BoundColumn> m_columns;
};

} // namespace korax::lookup
