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

void press(korax::lookup::WordSearchForm &dialog, QWidget *control, Qt::Key key)
{
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
    QTest::keyClick(control, key);
}

void typeSearch(korax::lookup::WordSearchForm &dialog, const QString &text)
{
    dialog.Word_Search->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    dialog.Word_Search->selectAll();
    QTest::keyClick(dialog.Word_Search, Qt::Key_Delete);
    for (const QChar ch : text) {
        // Qt's test keyboard knows ASCII only; other letters go as their key and text.
        if (ch.unicode() < 128)
            QTest::keyClick(dialog.Word_Search, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, dialog.Word_Search, Qt::Key(ch.toUpper().unicode()),
                                QString(ch), Qt::NoModifier);
    }
    EXPECT_EQ(dialog.Word_Search->text(), text);
}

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
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    EXPECT_TRUE(button->isChecked());
}

void clickTitle(korax::lookup::WordSearchForm &dialog, const QString &fieldName)
{
    korax::ui::GridHeader *header = dialog.DBGrid1->titleHeader();
    const int section = dialog.DBGrid1->columnOfField(fieldName);
    ASSERT_GE(section, 0) << fieldName.toStdString();
    const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

QVariantList column(korax::lookup::WordSearchForm &dialog, const QString &fieldName)
{
    QVariantList values;
    if (!dialog.Query->isActive())
        return values;
    korax::ui::DataSetModel *model = dialog.DBGrid1->dataModel();
    model->fetchAll();
    for (int row = 0; row < model->rowCount(); ++row)
        values << dialog.DBGrid1->cellValue(row, fieldName);
    return values;
}

QList<int> ints(const QVariantList &values)
{
    QList<int> result;
    for (const QVariant &value : values)
        result << value.toInt();
    return result;
}

QString conditionLine(const korax::lookup::WordSearchForm &dialog)
{
    const QStringList where = dialog.Query->sql().filter(QRegularExpression("^WHERE "));
    return where.isEmpty() ? QString() : where.last();
}

} // namespace dialogdriver
