#pragma once

#include <QString>
#include <QVariant>
#include <QtCore/qnamespace.h>

class QLineEdit;
class QWidget;

namespace korax::ui {
class DataGrid;
}

namespace korax::lookup {
class WordSearchForm;
}

// Drives a word-search lookup the way a user does, while its modal loop runs.
namespace dialogdriver {

// Gives the control the focus (as a click or Tab would) and presses the key.
void press(QWidget *control, Qt::Key key);
void press(korax::lookup::WordSearchForm &dialog, QWidget *control, Qt::Key key);
// Replaces the edit's text by typing it.
void typeText(QLineEdit *edit, const QString &text);
// Replaces the search text by typing it.
void typeSearch(korax::lookup::WordSearchForm &dialog, const QString &text);
// Picks the column and the comparison from the drop-down lists by their texts.
void choose(korax::lookup::WordSearchForm &dialog, const QString &column, const QString &operador);
// Clicks one of the three case buttons: 'M', 'N' or 'I'.
void clickCase(korax::lookup::WordSearchForm &dialog, char which);
// Clicks the title of a grid column.
void clickTitle(korax::lookup::WordSearchForm &dialog, const QString &fieldName);
// The rows now listed (all of them read), as the values of one column.
QVariantList column(korax::ui::DataGrid *grid, const QString &fieldName);
QVariantList column(korax::lookup::WordSearchForm &dialog, const QString &fieldName);
// Clicks the title of a grid column.
void clickTitle(korax::ui::DataGrid *grid, const QString &fieldName);
QList<int> ints(const QVariantList &values);
// The statement line that holds the search condition, or an empty text.
QString conditionLine(const korax::lookup::WordSearchForm &dialog);

} // namespace dialogdriver
