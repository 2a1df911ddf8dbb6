#pragma once

#include <QString>

namespace korax::ui {

class DataGrid;

// A column of a data grid as handlers see it: the grid that owns it, its
// position and the field it shows.
class DataGridColumn
{
public:
    DataGridColumn() = default;
    DataGridColumn(DataGrid *grid, int index, const QString &fieldName)
        : m_grid(grid), m_index(index), m_fieldName(fieldName)
    {
    }

    DataGrid *grid() const { return m_grid; }
    int index() const { return m_index; }
    QString fieldName() const { return m_fieldName; }

private:
    DataGrid *m_grid = nullptr;
    int m_index = -1;
    QString m_fieldName;
};

} // namespace korax::ui
