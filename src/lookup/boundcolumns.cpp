/*
 * Keeps a grid's columns as a fixed list of positions and copies their look onto the fields the
 * grid's dataset has. The positions are made once from the names; callers change them through at
 * and then call applyTo, since a change reaches the grid only there.
 */
#include "boundcolumns.h"

#include "datagrid.h"

#include <stdexcept>

namespace korax::lookup {

BoundColumns::BoundColumns(const QStringList &names)
{
    for (const QString &name : names) {
        BoundColumn column;
        column.name = name;
        m_columns.push_back(column);
    }
}

BoundColumn &BoundColumns::at(int position)
{
    // Checked before the cast to size_t, where -1 would become a huge index.
    if (position < 0 || position >= count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
    return m_columns[size_t(position)];
}

const BoundColumn &BoundColumns::at(int position) const
{
    return const_cast<BoundColumns *>(this)->at(position);
}

void BoundColumns::applyTo(korax::ui::DataGrid &grid) const
{
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QString field = grid.fieldName(c);
        const BoundColumn *shown = nullptr;
        // The first visible column bound to the field wins. Hidden ones are passed over, so a
        // field bound twice still shows if one binding is visible.
        for (const BoundColumn &column : m_columns) {
            if (column.visible && column.fieldName.compare(field, Qt::CaseInsensitive) == 0) {
                shown = &column;
                break;
            }
        }
        korax::ui::ColumnSettings settings;
        settings.hidden = !shown;
        settings.titleCentered = true;
        if (shown) {
            settings.title = shown->caption;
            settings.checkBox = shown->checkBox;
            settings.editable = shown->checkBox;
        }
        grid.setColumnSettings(field, settings);
    }
}

} // namespace korax::lookup
