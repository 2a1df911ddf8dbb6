#include "C_PesquisaGlobal5.h"
#include "dialogdriver.h"
#include "lookupfixture.h"

#include "datagrid.h"
#include "searchstatement.h"

#include <korax/db/dberror.h>
#include <korax/db/query.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace dialogdriver;

namespace {

class PesquisaGlobal5Dialog : public LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        dialog = std::make_unique<TF_PesquisaGlobal5>();
    }
    void TearDown() override
    {
        dialog.reset();
        LookupTest::TearDown();
    }

    QVariant open(const QString &sql, std::function<void()> action, qint32 resultField = 1,
                  pgStyle style = pgWordSearch)
    {
        whenShown(dialog.get(), [this, action] {
            action();
            if (dialog->isVisible())
                dialog->B_CancelaClick();
        });
        return dialog->Open(sql, resultField, 2, 1, style, QString());
    }

    std::unique_ptr<TF_PesquisaGlobal5> dialog;
};

TEST_F(PesquisaGlobal5Dialog, OpenWrapsTheStatementAndPreselectsColumnAndComparison)
{
    const QString sql = "select CODIGO_PRODUTO \"Código\",\n DESCRICAO, UNIDADE from korax_ven.produto";
    QStringList lines;
    QStringList columns;
    open(sql, [&] {
        lines = dialog->Query->sql();
        for (int i = 0; i < dialog->ComboBox1->count(); ++i)
            columns << dialog->ComboBox1->itemText(i);
        EXPECT_EQ(dialog->ComboBox1->currentText(), "DESCRICAO");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "Iniciado");
        EXPECT_TRUE(dialog->Panel1->isVisible());
        EXPECT_TRUE(dialog->B_Localiza->isVisible());
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), dialog->Word_Search);
        EXPECT_EQ(dialog->size(), QSize(540, 438));
        EXPECT_EQ(dialog->windowTitle(), "Pesquisa ");
    });
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", sql, ")", korax::lookup::kWhereMarker,
                                  korax::lookup::kOrderByMarker}));
    EXPECT_EQ(columns, (QStringList{QString::fromUtf8("Código"), "DESCRICAO", "UNIDADE"}));
    EXPECT_FALSE(dialog->Query->isActive());
}

struct KeyCase
{
    const char *name;
    const char *focus;  // control with the focus when the key is pressed
    const char *typed;  // search text typed first
    Qt::Key key;
    bool searched;      // the statement got a condition
    bool stillOpen;
    int accepted;       // code returned; 0: Null
    const char *focusAfter;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class PesquisaGlobal5Keys : public PesquisaGlobal5Dialog,
                            public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(PesquisaGlobal5Keys, TheFocusedControlDecidesWhatTheKeyDoes)
{
    const KeyCase &c = GetParam();
    bool searched = false;
    bool stillOpen = false;
    QString focusAfter;
    const QVariant result = open(productStatement(), [&] {
        if (*c.typed)
            typeSearch(*dialog, QString::fromUtf8(c.typed));
        press(*dialog, dialog->findChild<QWidget *>(c.focus), c.key);
        searched = !conditionLine(*dialog).isEmpty();
        stillOpen = dialog->isVisible();
        if (QApplication::focusWidget())
            focusAfter = QApplication::focusWidget()->objectName();
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(searched, c.searched);
    EXPECT_EQ(stillOpen, c.stillOpen);
    EXPECT_EQ(result.isNull() ? 0 : result.toInt(), c.accepted);
    if (c.stillOpen) {
        EXPECT_EQ(focusAfter.toStdString(), c.focusAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scopes, PesquisaGlobal5Keys,
    ::testing::Values(
        KeyCase{"EnterInTheEditSearches", "Word_Search", "pat", Qt::Key_Return, true, true, 0, "Word_Search"},
        KeyCase{"EnterWithNoMatchMovesToTheGrid", "Word_Search", "zzz", Qt::Key_Return, true, true, 0, "DBGrid1"},
        KeyCase{"EnterWithOneMatchAccepts", "Word_Search", "file", Qt::Key_Enter, true, false, 108, ""},
        KeyCase{"EnterInTheColumnListAccepts", "ComboBox1", "pat", Qt::Key_Return, false, false, 101, ""},
        KeyCase{"EnterInTheComparisonListAccepts", "ComboBox2", "", Qt::Key_Return, false, false, 101, ""},
        KeyCase{"EnterInTheGridAccepts", "DBGrid1", "", Qt::Key_Return, false, false, 101, ""},
        KeyCase{"EnterOnACaseButtonAccepts", "RadioIdentico", "", Qt::Key_Return, false, false, 101, ""},
        KeyCase{"EscInTheEditCancels", "Word_Search", "pat", Qt::Key_Escape, false, false, 0, ""},
        KeyCase{"EscInTheGridCancels", "DBGrid1", "", Qt::Key_Escape, false, false, 0, ""},
        KeyCase{"F3WhileTheButtonIsDisabledSearches", "DBGrid1", "", Qt::Key_F3, true, true, 0, "DBGrid1"},
        KeyCase{"F3InTheEditSearches", "Word_Search", "a", Qt::Key_F3, true, true, 0, "Word_Search"}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal5Dialog, EmptySearchTextStillRunsWithAnEmptyValue)
{
    struct Case
    {
        const char *operador;
        int rows;
    };
    for (const Case c : {Case{"Contendo", productCount()}, Case{"=", 0}}) {
        int rows = -1;
        open(productStatement(), [&] {
            choose(*dialog, "DESCRICAO", c.operador);
            press(*dialog, dialog->Word_Search, Qt::Key_Return);
            rows = column(*dialog, "DESCRICAO").size();
        });
        EXPECT_EQ(rows, c.rows) << c.operador;
    }
}

TEST_F(PesquisaGlobal5Dialog, AcceptingAnEmptyListReturnsNull)
{
    const std::function<void()> accept[] = {
        [&] { QTest::mouseClick(dialog->B_OK, Qt::LeftButton); },
        [&] { press(*dialog, dialog->DBGrid1, Qt::Key_Return); },
        [&] { QTest::mouseDClick(dialog->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 20)); },
    };
    for (const auto &how : accept) {
        bool closed = false;
        const QVariant result = open(productStatement(), [&] {
            typeSearch(*dialog, "zzz");
            press(*dialog, dialog->Word_Search, Qt::Key_Return);
            how();
            closed = !dialog->isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_TRUE(result.isNull());
    }
}

TEST_F(PesquisaGlobal5Dialog, ADoubleClickOnARowAcceptsIt)
{
    const QVariant result = open(productStatement(), [&] {
        korax::ui::DataGrid *grid = dialog->DBGrid1;
        const QRect third = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    });
    EXPECT_EQ(result.toInt(), 103);
}

TEST_F(PesquisaGlobal5Dialog, ARowIdColumnIsHiddenAndUnlistedButCounted)
{
    const QString sql = "select CODIGO_PRODUTO \"RowId\", DESCRICAO, UNIDADE, "
                        "SEQUENCIAL_PRODUTO from korax_ven.produto order by CODIGO_PRODUTO";
    QStringList columns;
    bool rowIdHidden = false;
    bool othersShown = false;
    whenShown(dialog.get(), [&] {
        for (int i = 0; i < dialog->ComboBox1->count(); ++i)
            columns << dialog->ComboBox1->itemText(i);
        EXPECT_EQ(dialog->ComboBox1->currentText(), "UNIDADE");
        rowIdHidden = dialog->DBGrid1->isColumnHidden(dialog->DBGrid1->columnOfField("RowId"));
        othersShown = !dialog->DBGrid1->isColumnHidden(1) && !dialog->DBGrid1->isColumnHidden(2);
        typeSearch(*dialog, "UN");
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
        // The column stays hidden after the list reopens.
        EXPECT_TRUE(dialog->DBGrid1->isColumnHidden(0));
        press(*dialog, dialog->DBGrid1, Qt::Key_Return);
    });
    // ResultField 1 and DefaultField 3 count the hidden column.
    const QVariant result = dialog->Open(sql, 1, 3, 1, pgWordSearch, QString());
    EXPECT_EQ(columns, (QStringList{"DESCRICAO", "UNIDADE", "SEQUENCIAL_PRODUTO"}));
    EXPECT_TRUE(rowIdHidden);
    EXPECT_TRUE(othersShown);
    EXPECT_EQ(result.toInt(), 105);
}

TEST_F(PesquisaGlobal5Dialog, StateCarriesOverFromCallToCallButTheStatementDoesNot)
{
    open(productStatement(), [&] {
        typeSearch(*dialog, "pat");
        clickCase(*dialog, 'N');
        choose(*dialog, "UNIDADE", "=");
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
    });
    open(productStatement(), [&] {
        EXPECT_EQ(dialog->Word_Search->text(), "pat");
        EXPECT_EQ(dialog->Word_Search->selectedText(), "pat");
        EXPECT_TRUE(dialog->RadioMinuscula->isChecked());
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        // Preselections of the new call.
        EXPECT_EQ(dialog->ComboBox1->currentText(), "DESCRICAO");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "Iniciado");
        EXPECT_TRUE(conditionLine(*dialog).isEmpty());
        EXPECT_EQ(column(*dialog, "DESCRICAO").size(), productCount());
    });
    // The list alone: no search panel, F3 does nothing, the column list of the
    // previous call stays.
    int rows = 0;
    const QVariant result = open(inventoryStatement(), [&] {
        EXPECT_FALSE(dialog->Panel1->isVisible());
        EXPECT_FALSE(dialog->B_Localiza->isVisible());
        EXPECT_FALSE(dialog->Pesquisar1->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), dialog->DBGrid1);
        EXPECT_EQ(dialog->ComboBox1->itemText(0), QString::fromUtf8("Código"));
        press(*dialog, dialog->DBGrid1, Qt::Key_F3);
        EXPECT_TRUE(conditionLine(*dialog).isEmpty());
        rows = column(*dialog, "Data").size();
        press(*dialog, dialog->DBGrid1, Qt::Key_Down);
        press(*dialog, dialog->DBGrid1, Qt::Key_Return);
    }, 2, pgSingle);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(result.toInt(), 2);
}

TEST_F(PesquisaGlobal5Dialog, AStatementThatFailsRaisesBeforeTheWindowShows)
{
    bool shown = false;
    QTimer::singleShot(0, dialog.get(), [&] {
        shown = dialog->isVisible();
        if (shown)
            dialog->B_CancelaClick();
    });
    EXPECT_THROW(dialog->Open("select nothing from korax_ven.no_such_table", 1, 1, 1, pgWordSearch,
                              QString()),
                 korax::db::DbError);
    // Let the queued check run: the window never showed.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Query->isActive());
}

TEST_F(PesquisaGlobal5Dialog, AFailingConditionLeavesTheWindowOpenAndEmpty)
{
    QString failedLine;
    int rowsAfterFailure = -1;
    bool activeAfterFailure = true;
    QList<int> idsAfterRetry;
    whenShown(dialog.get(), [&] {
        clickCase(*dialog, 'I');
        choose(*dialog, "Data", "=");
        typeSearch(*dialog, "abc");
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        activeAfterFailure = dialog->Query->isActive();
        rowsAfterFailure = dialog->DBGrid1->model()->rowCount();
        failedLine = conditionLine(*dialog);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        clickCase(*dialog, 'M');
        choose(*dialog, "Data", "Iniciado");
        typeSearch(*dialog, "15/12");
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
        idsAfterRetry = ints(column(*dialog, QString::fromUtf8("Código Inventário")));
        dialog->B_CancelaClick();
    });
    dialog->Open(inventoryStatement(), 2, 1, 1, pgWordSearch, QString());
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().startsWith("ORA-")) << m_errors.first().toStdString();
    EXPECT_FALSE(activeAfterFailure);
    EXPECT_EQ(rowsAfterFailure, 0);
    EXPECT_EQ(failedLine, "WHERE \"Data\" = 'abc' ");
    EXPECT_EQ(idsAfterRetry, (QList<int>{1, 4}));
}

TEST_F(PesquisaGlobal5Dialog, AResultFieldOutsideTheColumnsIsTheCallersError)
{
    whenShown(dialog.get(), [&] { press(*dialog, dialog->DBGrid1, Qt::Key_Return); });
    EXPECT_THROW(dialog->Open(productStatement(), 4, 1, 1, pgWordSearch, QString()),
                 korax::db::DbError);
    EXPECT_FALSE(dialog->Query->isActive());
    // A cancelled call reads no column.
    whenShown(dialog.get(), [&] { press(*dialog, dialog->DBGrid1, Qt::Key_Escape); });
    EXPECT_TRUE(dialog->Open(productStatement(), 4, 1, 1, pgWordSearch, QString()).isNull());
}

TEST_F(PesquisaGlobal5Dialog, TheSearchButtonFollowsTheSearchText)
{
    open(productStatement(), [&] {
        typeSearch(*dialog, "f");
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        QTest::keyClick(dialog->Word_Search, Qt::Key_Backspace);
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());
        typeSearch(*dialog, "file");
        QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    });
}

} // namespace
