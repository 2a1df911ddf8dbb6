#pragma once

#include <QString>

namespace korax::ui {
class DataGrid;
class DataGridColumn;
}

namespace korax::lookup {

// The direction comments that mark the current order of a title-ordered statement.
inline const QString kAscendingOrder = QStringLiteral(" ASC /* ORDER ASC */");
inline const QString kDescendingOrder = QStringLiteral(" DESC /* ORDER DESC */");

// The statement `text` (its lines, each ended by CR LF) ordered by `fieldName`:
// split at the first "where" and the first "order by" (plain, case-blind
// substring searches), the filter kept, the old ordering dropped, and
// " order by <quoted name>" appended ascending, or descending when the text is
// already ordered ascending by that name. One line.
QString orderedByColumn(const QString &text, const QString &fieldName);

} // namespace korax::lookup

// Re-sorts the rows of a grid whose dataset is an SQL query by the clicked
// column, keeping the query's filter and parameter values. A statement the
// server refuses shows "Erro no filtro!", puts the previous statement back and
// ends the click silently. Any other grid is left alone.
void OrdenarPorColuna(korax::ui::DataGrid *Grid, const korax::ui::DataGridColumn &Column);
