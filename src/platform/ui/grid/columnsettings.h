#pragma once

#include <QString>

namespace korax::ui {

// How a grid shows one field. Kept by field name, so it outlives a reopen of
// the dataset (a new statement keeps the settings of the names it still has).
struct ColumnSettings
{
    enum class Summary { None, Sum, Count };

    QString title;          // empty: the field's display label, else its name
    QString displayFormat;  // number or date pattern; empty: the module's default
    bool hidden = false;
    int width = 0;          // pixels; 0: fits the title and the rows of the first screen
    bool titleCentered = false;
    // Check-box column: the stored values that mean checked and unchecked.
    bool checkBox = false;
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    bool editable = false;  // only check-box columns take edits
    Summary summary = Summary::None;
    QString summaryFormat;  // e.g. "Total:,0"
};

} // namespace korax::ui
