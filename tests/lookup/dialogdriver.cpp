/*
 * Helpers that operate the word search dialog and its grid as a user would, with focus changes,
 * key strokes and clicks, and read the results back. The overloads taking a dialog pass on to
 * those taking a control or grid, so both behave alike. Failed expectations are reported from
 * here, but the calling test goes on.
 */
#include "dialogdriver.h"

#include "datagrid.h"
#include "datasetmodel.h"
#include "gridheader.h"
#include "wordsearchform.h"

#include <korax/db/field.h>
#include <korax/db/query.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace dialogdriver {

// Events are processed between taking the focus and sending the key, so handlers for the focus
// change have already run when the key arrives.
void press(QWidget *control, Qt::Key key)
{
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
    QTest::keyClick(control, key);
}

void press(korax::lookup::WordSearchForm &, QWidget *control, Qt::Key key)
{
    press(control, key);
}

// Replaces the old content: everything is selected and deleted before the new text goes in one key
// at a time, so change handlers run for each step as in real typing.
void typeText(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar ch : text) {
        // Qt's test keyboard knows ASCII only; other letters go as their key and text.
        if (ch.unicode() < 128)
            QTest::keyClick(edit, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(ch.toUpper().unicode()), QString(ch),
                                Qt::NoModifier);
    }
    // Catches characters that the edit dropped or altered, for example through a validator or a
    // length limit.
    EXPECT_EQ(edit->text(), text);
}

void typeSearch(korax::lookup::WordSearchForm &dialog, const QString &text)
{
    typeText(dialog.Word_Search, text);
}

// Both entries are looked up before either box changes, so an unknown name leaves the dialog as it
// was.
void choose(korax::lookup::WordSearchForm &dialog, const QString &column, const QString &operador)
{
    const int columnIndex = dialog.ComboBox1->findText(column);
    const int operatorIndex = dialog.ComboBox2->findText(operador);
    ASSERT_GE(columnIndex, 0) << column.toStdString();
    ASSERT_GE(operatorIndex, 0) << operador.toStdString();
    dialog.ComboBox1->setCurrentIndex(columnIndex);
    dialog.ComboBox2->setCurrentIndex(operatorIndex);
}

void clickCase(korax::lookup::WordSearchForm &dialog, char which)
{
    QRadioButton *button = which == 'M'   ? dialog.RadioMaiuscula
                           : which == 'N' ? dialog.RadioMinuscula
                                          : dialog.RadioIdentico;
    // Clicks near the left edge, where the round indicator sits, because a radio button ignores
    // clicks beyond its indicator and label.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    EXPECT_TRUE(button->isChecked());
}

void clickTitle(korax::lookup::WordSearchForm &dialog, const QString &fieldName)
{
    clickTitle(dialog.DBGrid1, fieldName);
}

void clickTitle(korax::ui::DataGrid *grid, const QString &fieldName)
{
    korax::ui::GridHeader *header = grid->titleHeader();
    const int section = grid->columnOfField(fieldName);
    ASSERT_GE(section, 0) << fieldName.toStdString();
    // The middle of the title keeps clear of the edges, where a press would start resizing. A
    // section at 100 with width 60 is clicked at x 130.
    const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// All rows are fetched before counting, since the model may hold only part of the result until
// then. Without an open data set the list is empty.
QVariantList column(korax::ui::DataGrid *grid, const QString &fieldName)
{
    QVariantList values;
    if (!grid->dataSet() || !grid->dataSet()->isActive())
        return values;
    korax::ui::DataSetModel *model = grid->dataModel();
    model->fetchAll();
    for (int row = 0; row < model->rowCount(); ++row)
        values << grid->cellValue(row, fieldName);
    return values;
}

QVariantList column(korax::lookup::WordSearchForm &dialog, const QString &fieldName)
{
    return column(dialog.DBGrid1, fieldName);
}

// A value that is no number becomes 0, so it cannot be told from a real zero here.
QList<int> ints(const QVariantList &values)
{
    QList<int> result;
    for (const QVariant &value : values)
        result << value.toInt();
    return result;
}

// Returns the last SQL line that begins with "WHERE ", or an empty string if there is none. The
// match is case-sensitive and skips indented lines.
QString conditionLine(const korax::lookup::WordSearchForm &dialog)
{
    const QStringList where = dialog.Query->sql().filter(QRegularExpression("^WHERE "));
    return where.isEmpty() ? QString() : where.last();
}

} // namespace dialogdriver
