#include "C_PesquisaGlobal2.h"
#include "dialogdriver.h"
#include "lookupfixture.h"

#include "datagrid.h"
#include "searchstatement.h"

#include <korax/db/query.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace dialogdriver;

namespace {

class PesquisaGlobal2Dialog : public LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        dialog = std::make_unique<TF_PesquisaGlobal2>();
    }
    void TearDown() override
    {
        dialog.reset();
        LookupTest::TearDown();
    }

    QVariant open(const QString &sql, std::function<void()> action, qint32 resultField = 1,
                  qint32 defaultField = 2)
    {
        whenShown(dialog.get(), [this, action] {
            action();
            if (dialog->isVisible())
                dialog->B_CancelaClick();
        });
        return dialog->Open(sql, resultField, defaultField, 2, pgWordSearch);
    }

    std::unique_ptr<TF_PesquisaGlobal2> dialog;
};

TEST_F(PesquisaGlobal2Dialog, ListsEveryColumnRowIdIncludedAndOrdersNothingAtOpen)
{
    const QString sql = "select CODIGO_PRODUTO \"RowId\", DESCRICAO from korax_ven.produto";
    QStringList columns;
    QStringList operators;
    QStringList lines;
    bool rowIdShown = false;
    open(sql, [&] {
        for (int i = 0; i < dialog->ComboBox1->count(); ++i)
            columns << dialog->ComboBox1->itemText(i);
        for (int i = 0; i < dialog->ComboBox2->count(); ++i)
            operators << dialog->ComboBox2->itemText(i);
        lines = dialog->Query->sql();
        rowIdShown = !dialog->DBGrid1->isColumnHidden(0);
        EXPECT_EQ(dialog->ComboBox1->currentText(), "DESCRICAO");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "Iniciado");
        EXPECT_EQ(QApplication::focusWidget(), dialog->Word_Search);
        EXPECT_TRUE(dialog->B_Pesquisa->isEnabled());
        EXPECT_EQ(dialog->size(), QSize(705, 440));
        const QPoint screenCentre = dialog->screen()->availableGeometry().center();
        EXPECT_LE((dialog->frameGeometry().center() - screenCentre).manhattanLength(), 2);
    });
    EXPECT_EQ(columns, (QStringList{"RowId", "DESCRICAO"}));
    EXPECT_EQ(operators, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">",
                                      ">=", "<>"}));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", sql, ")", korax::lookup::kWhereMarker,
                                  korax::lookup::kOrderByMarker}));
    EXPECT_TRUE(rowIdShown);
}

TEST_F(PesquisaGlobal2Dialog, EnterAnywhereInTheSearchPanelSearchesAndOneMatchWaits)
{
    QList<int> listed;
    bool stillOpen = false;
    const QVariant result = open(productStatement(), [&] {
        typeSearch(*dialog, "file");
        // Enter in the comparison list belongs to the search panel's menu.
        press(*dialog, dialog->ComboBox2, Qt::Key_Return);
        stillOpen = dialog->isVisible();
        listed = ints(column(*dialog, QString::fromUtf8("Código")));
        EXPECT_EQ(QApplication::focusWidget(), dialog->DBGrid1);
        // In the grid Enter accepts.
        press(*dialog, dialog->DBGrid1, Qt::Key_Return);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(listed, QList<int>{108});
    EXPECT_EQ(result.toInt(), 108);
}

TEST_F(PesquisaGlobal2Dialog, TheSearchButtonSearchesWithAnEmptyTextToo)
{
    int rows = -1;
    open(productStatement(), [&] {
        choose(*dialog, "DESCRICAO", "Contendo");
        QTest::mouseClick(dialog->B_Pesquisa, Qt::LeftButton);
        rows = column(*dialog, "DESCRICAO").size();
        EXPECT_EQ(conditionLine(*dialog), "WHERE Upper(\"DESCRICAO\") LIKE '%%' ");
        // A title click and a search afterwards keep both clauses.
        clickTitle(*dialog, "DESCRICAO");
        typeSearch(*dialog, "patinho");
        press(*dialog, dialog->Word_Search, Qt::Key_F3);
        EXPECT_EQ(dialog->Query->sql().last(), "ORDER BY \"DESCRICAO\"");
        // "PATINHO 5_ MAGRO" before "PATINHO 50% MAGRO" in the plant's text order (whether
        // Oracle's WEST_EUROPEAN puts "_" before "0" is not documented).
        EXPECT_EQ(ints(column(*dialog, QString::fromUtf8("Código"))), (QList<int>{107, 106}));
        press(*dialog, dialog->Word_Search, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(rows, productCount());
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

} // namespace
