#include "C_PesquisaGlobal5Report.h"
#include "dialogdriver.h"
#include "lookupfixture.h"

#include "datagrid.h"
#include "datasetmodel.h"
#include "griddelegate.h"
#include "messagebox.h"

#include <korax/db/query.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace dialogdriver;

namespace {

// Marks, active flag last; 104, 105 and 109 are inactive.
const QString kMarkable = QStringLiteral(
    "select 0 SEL, CODIGO_PRODUTO, DESCRICAO, ATIVO from korax_ven.produto order by CODIGO_PRODUTO");
const QString kPlain = QStringLiteral(
    "select CODIGO_PRODUTO, DESCRICAO, UNIDADE from korax_ven.produto order by CODIGO_PRODUTO");
const QList<int> kActive{101, 102, 103, 106, 107, 108};
const QList<int> kInactive{104, 105, 109};

class PesquisaGlobal5Report : public LookupTest
{
public:
    static void SetUpTestSuite()
    {
        LookupTest::SetUpTestSuite();
        korax::db::Query update;
        update.setDatabaseName(QStringLiteral("Data_Base"));
        update.setSqlText(QStringLiteral(
            "update korax_ven.produto set ativo = 0 where codigo_produto in (104, 105, 109)"));
        update.execSQL();
    }

protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        dialog = std::make_unique<TF_PesquisaGlobal5Report>();
        korax::ui::setMessageBoxHook([this](const korax::ui::MessageBoxRequest &request) {
            m_boxes << request;
            return korax::ui::mrOk;
        });
    }
    void TearDown() override
    {
        korax::ui::setMessageBoxHook({});
        dialog.reset();
        LookupTest::TearDown();
    }

    static TParametrosPesquisa multi(const QString &sql = kMarkable)
    {
        TParametrosPesquisa p;
        p.Sql = sql;
        p.utilizaMultiplasSelecao = true;
        return p;
    }
    static TParametrosPesquisa single(const QString &sql = kPlain)
    {
        TParametrosPesquisa p;
        p.Sql = sql;
        return p;
    }

    std::unique_ptr<QStringList> open(const TParametrosPesquisa &p, std::function<void()> action)
    {
        dialog->parametrosPesquisa = p;
        whenShown(dialog.get(), [this, action] {
            action();
            if (dialog->isVisible())
                dialog->B_CancelaClick();
        });
        return dialog->Open();
    }

    // Opens expecting no user action: `shown` tells whether the window showed
    // at all, `waited` whether it was still open after a moment.
    std::unique_ptr<QStringList> openUnattended(const TParametrosPesquisa &p, bool &shown, bool &waited)
    {
        dialog->parametrosPesquisa = p;
        ShowSpy spy(dialog.get());
        waited = false;
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, dialog.get(), [this, &waited] {
            waited = dialog->isVisible();
            if (waited)
                dialog->B_CancelaClick();
        });
        later.start(300);
        auto list = dialog->Open();
        shown = spy.shown;
        return list;
    }

    struct ShowSpy : QObject
    {
        explicit ShowSpy(QWidget *window) { window->installEventFilter(this); }
        bool eventFilter(QObject *, QEvent *event) override
        {
            shown = shown || event->type() == QEvent::Show;
            return false;
        }
        bool shown = false;
    };

    QList<int> codes() { return ints(column(dialog->cxGrid1, QStringLiteral("CODIGO_PRODUTO"))); }
    QList<int> marks() { return ints(column(dialog->cxGrid1, QStringLiteral("SEL"))); }

    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    // Clicks the check box of a row's SEL cell, where the grid draws it.
    void clickMark(int row)
    {
        QTest::mouseClick(dialog->cxGrid1->viewport(), Qt::LeftButton, {}, markBox(row).center());
    }

    // The check box of a row's SEL cell where the grid draws it.
    QRect markBox(int row)
    {
        korax::ui::DataGrid *grid = dialog->cxGrid1;
        const QModelIndex index = grid->model()->index(row, grid->columnOfField(QStringLiteral("SEL")));
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.rect = grid->visualRect(index);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        option.displayAlignment = Qt::AlignCenter;
        return grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
    }

    // Pixels of the tick inside a row's box, as the screen shows it: darker than the box.
    int tickPixels(int row)
    {
        korax::ui::DataGrid *grid = dialog->cxGrid1;
        grid->viewport()->repaint();
        const QImage image = grid->viewport()->grab().toImage();
        const QRect inside = markBox(row).adjusted(3, 3, -3, -3);
        int dark = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                dark += image.pixelColor(x, y).lightnessF() < 0.5 ? 1 : 0;
        return dark;
    }

    korax::ui::RowColors colorsOf(int row, bool selected)
    {
        korax::ui::RowColors colors{Qt::black, Qt::white};
        dialog->cxGrid1->rowColorHook()(*dialog->cxGrid1, row, selected, colors);
        return colors;
    }

    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;
    QList<korax::ui::MessageBoxRequest> m_boxes;
};

TEST_F(PesquisaGlobal5Report, TheActiveFilterListsBySituationAndAsksForOne)
{
    QList<int> atShow, both, inactiveOnly, afterNeither;
    QString lastLine;
    open(multi(), [&] {
        EXPECT_TRUE(dialog->pnlAtivo->isVisible());
        EXPECT_TRUE(dialog->pnlMultiplasSelecao->isVisible());
        EXPECT_EQ(dialog->size(), QSize(526, 380));
        atShow = codes();
        click(dialog->chkInativos);
        both = codes();
        click(dialog->chkAtivos);
        inactiveOnly = codes();
        lastLine = dialog->Query->sql().last();
        click(dialog->chkInativos);
        afterNeither = codes();
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(atShow, kActive);
    EXPECT_EQ(both.size(), productCount());
    EXPECT_EQ(inactiveOnly, kInactive);
    EXPECT_EQ(lastLine, " AND ATIVO = 0 ");
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0].text, QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(m_boxes[0].icon, korax::ui::MessageIcon::Information);
    EXPECT_EQ(afterNeither, kInactive);
}

TEST_F(PesquisaGlobal5Report, InactiveRowsAreRedAndTheSelectedRowWhiteOnBlue)
{
    QList<QColor> texts;
    korax::ui::RowColors selected;
    open(multi(), [&] {
        click(dialog->chkInativos);
        for (int row = 0; row < productCount(); ++row)
            texts << colorsOf(row, false).text;
        selected = colorsOf(0, true);
        EXPECT_EQ(dialog->cxGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    });
    for (int row = 0; row < productCount(); ++row) {
        const bool inactive = kInactive.contains(101 + row);
        EXPECT_EQ(texts[row], inactive ? QColor(Qt::red) : QColor(Qt::black)) << row;
    }
    EXPECT_EQ(selected.text, QColor(Qt::white));
    EXPECT_EQ(selected.background, QColor(0x0A, 0x24, 0x6A));

    // No active-flag column: every row black, no filter panel.
    QList<QColor> plain;
    open(single(), [&] {
        EXPECT_FALSE(dialog->pnlAtivo->isVisible());
        EXPECT_FALSE(dialog->pnlMultiplasSelecao->isVisible());
        for (int row = 0; row < productCount(); ++row)
            plain << colorsOf(row, false).text;
    });
    EXPECT_EQ(plain, QList<QColor>(productCount(), QColor(Qt::black)));
}

TEST_F(PesquisaGlobal5Report, TheMarkOfEveryRowShowsAndIsSpokenWithItsState)
{
    open(multi(), [&] {
        korax::ui::DataGrid *grid = dialog->cxGrid1;
        const int sel = grid->columnOfField(QStringLiteral("SEL"));
        const int unmarked = tickPixels(1);
        click(dialog->b_SelecionarTodos);
        clickMark(2); // row 2 unmarked again, and current
        press(grid, Qt::Key_Up);
        ASSERT_EQ(grid->currentRow(), 1);
        // The current row is white on navy; its tick still shows in the white box.
        EXPECT_GT(tickPixels(1), unmarked + 3) << "the current row's tick";
        EXPECT_GT(tickPixels(0), unmarked + 3) << "another row's tick";
        EXPECT_LE(tickPixels(2), unmarked);

        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        ASSERT_TRUE(table && table->tableInterface());
        const struct
        {
            int row;
            bool checked;
        } cases[] = {{0, true}, {1, true}, {2, false}};
        for (const auto &c : cases) {
            QAccessibleInterface *cell = table->tableInterface()->cellAt(c.row, sel);
            ASSERT_TRUE(cell) << c.row;
            const QString code = grid->cellText(c.row, grid->columnOfField(QStringLiteral("CODIGO_PRODUTO")));
            const QString name = grid->cellText(c.row, grid->columnOfField(QStringLiteral("DESCRICAO")));
            EXPECT_EQ(cell->text(QAccessible::Name), code + QLatin1Char(' ') + name) << c.row;
            EXPECT_TRUE(cell->state().checkable) << c.row;
            EXPECT_EQ(bool(cell->state().checked), c.checked) << c.row;
        }
    });
}

TEST_F(PesquisaGlobal5Report, MarkAllNoneAndInvertGoRowByRowAndReturnTheMarkedRows)
{
    QList<int> all, none, inverted;
    const auto list = open(multi(), [&] {
        const int sel = dialog->cxGrid1->columnOfField(QStringLiteral("SEL"));
        EXPECT_FALSE(dialog->cxGrid1->isColumnHidden(sel));
        EXPECT_TRUE(dialog->cxGrid1->isColumnHidden(dialog->cxGrid1->columnOfField(QStringLiteral("ATIVO"))));
        EXPECT_EQ(dialog->cxGrid1->model()->headerData(sel, Qt::Horizontal).toString(), "");
        EXPECT_EQ(dialog->b_InverterSelecao->toolTip(), QString::fromUtf8("Inverter Seleção"));
        press(dialog->cxGrid1, Qt::Key_Down);
        click(dialog->b_SelecionarTodos);
        all = marks();
        EXPECT_EQ(dialog->cxGrid1->currentRow(), 1);
        click(dialog->b_DesmarcarTodos);
        none = marks();
        clickMark(0);
        clickMark(2);
        click(dialog->b_InverterSelecao);
        inverted = marks();
        // The check box shows what the client cache holds.
        EXPECT_EQ(dialog->cxGrid1->model()->index(1, sel).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        click(dialog->B_OK);
    });
    EXPECT_EQ(all, QList<int>(kActive.size(), 1));
    EXPECT_EQ(none, QList<int>(kActive.size(), 0));
    EXPECT_EQ(inverted, (QList<int>{0, 1, 0, 1, 1, 1}));
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (QStringList{"102", "106", "107", "108"}));
}

TEST_F(PesquisaGlobal5Report, SeveralRowsAndNoMarkGiveAnEmptyListAndADoubleClickAddsItsRow)
{
    const auto empty = open(multi(), [&] { click(dialog->B_OK); });
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());

    const auto list = open(multi(), [&] {
        clickMark(0);
        korax::ui::DataGrid *grid = dialog->cxGrid1;
        const QRect third = grid->visualRect(grid->model()->index(2, grid->columnOfField("DESCRICAO")));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    });
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (QStringList{"101", "103"}));
}

TEST_F(PesquisaGlobal5Report, ASingleRowIsAcceptedAtShowOrAfterASearch)
{
    bool shown = false;
    bool waited = true;
    auto atShow = openUnattended(
        multi(QStringLiteral("select * from (%1) where CODIGO_PRODUTO = 108").arg(kMarkable)), shown, waited);
    EXPECT_FALSE(waited);
    ASSERT_TRUE(atShow);
    EXPECT_EQ(*atShow, QStringList{"108"});

    // Single mode; an inactive row with no flag column to filter it.
    auto singleMode = openUnattended(
        single(QStringLiteral("select * from (%1) where CODIGO_PRODUTO = 105").arg(kPlain)), shown, waited);
    EXPECT_FALSE(waited);
    ASSERT_TRUE(singleMode);
    EXPECT_EQ(*singleMode, QStringList{"105"});

    // A typed quote is data: one product matches it literally.
    TParametrosPesquisa p = single();
    p.ResultField = 2;
    QString focusWithSeveral;
    const auto searched = open(p, [&] {
        typeText(dialog->Word_Search, QStringLiteral("pat"));
        press(dialog->Word_Search, Qt::Key_Return);
        focusWithSeveral = QApplication::focusWidget()->objectName();
        typeText(dialog->Word_Search, QStringLiteral("X' OR"));
        press(dialog->Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(focusWithSeveral, "Word_Search");
    ASSERT_TRUE(searched);
    EXPECT_EQ(*searched, QStringList{"X' OR '1'='1"});
}

TEST_F(PesquisaGlobal5Report, SingleModeOnAnEmptyListGivesOneEmptyString)
{
    const auto list = open(single(), [&] {
        typeText(dialog->Word_Search, QStringLiteral("zzz"));
        press(dialog->Word_Search, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialog->cxGrid1);
        press(dialog->cxGrid1, Qt::Key_Return);
    });
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, QStringList{""});
}

TEST_F(PesquisaGlobal5Report, ANewSearchDropsTheMarks)
{
    QList<int> marked, afterSearch;
    open(multi(), [&] {
        click(dialog->b_SelecionarTodos);
        marked = marks();
        press(dialog->cxGrid1, Qt::Key_F3);
        afterSearch = marks();
    });
    EXPECT_EQ(marked, QList<int>(kActive.size(), 1));
    EXPECT_EQ(afterSearch, QList<int>(kActive.size(), 0));
}

TEST_F(PesquisaGlobal5Report, EveryCallStartsFromTheDefaults)
{
    const auto expectDefaults = [&](const char *when) {
        const TParametrosPesquisa &p = dialog->parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty()) << when;
        EXPECT_EQ(p.ResultField, 1) << when;
        EXPECT_EQ(p.DefaultField, 2) << when;
        EXPECT_EQ(p.DefaultOperator, 3) << when;
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty()) << when;
        EXPECT_EQ(p.Style, pgWordSearch) << when;
        EXPECT_FALSE(p.utilizaMultiplasSelecao) << when;
    };
    expectDefaults("created");
    TParametrosPesquisa p = multi();
    p.nomeCampoAtivo = QStringLiteral("ATIVO");
    p.DefaultOperator = 1;
    QString operatorShown;
    EXPECT_FALSE(open(p, [&] { operatorShown = dialog->ComboBox2->currentText(); }));
    EXPECT_EQ(operatorShown, "Iniciado");
    expectDefaults("cancelled");
    EXPECT_TRUE(open(multi(), [&] { click(dialog->B_OK); }));
    expectDefaults("accepted");
    // A close box counts as a cancel.
    EXPECT_FALSE(open(multi(), [&] { dialog->close(); }));
    expectDefaults("closed");
}

TEST_F(PesquisaGlobal5Report, ASecondCallWithMoreColumnsShowsThemAllSizedToContent)
{
    QStringList firstShown, secondShown;
    bool firstAuto = false, secondAuto = true;
    const auto shownColumns = [&] {
        QStringList names;
        for (int c = 0; c < dialog->cxGrid1->columnCount(); ++c) {
            if (!dialog->cxGrid1->isColumnHidden(c))
                names << dialog->cxGrid1->fieldName(c);
        }
        return names;
    };
    open(single(QStringLiteral("select CODIGO_PRODUTO, DESCRICAO from korax_ven.produto")), [&] {
        firstShown = shownColumns();
        firstAuto = dialog->cxGrid1->autoColumnWidths();
    });
    open(single(QStringLiteral("select CODIGO_PRODUTO, DESCRICAO, UNIDADE, SEQUENCIAL_PRODUTO, "
                               "CODIGO_PRODUTO * 2 DOBRO from korax_ven.produto")),
         [&] {
             secondShown = shownColumns();
             secondAuto = dialog->cxGrid1->autoColumnWidths();
             EXPECT_GE(dialog->cxGrid1->columnWidth(0), 50);
         });
    EXPECT_EQ(firstShown, (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
    EXPECT_TRUE(firstAuto);
    EXPECT_EQ(secondShown,
              (QStringList{"CODIGO_PRODUTO", "DESCRICAO", "UNIDADE", "SEQUENCIAL_PRODUTO", "DOBRO"}));
    EXPECT_FALSE(secondAuto);
}

TEST_F(PesquisaGlobal5Report, AStatementItCannotListGivesNoListAndShowsNothing)
{
    QString nine;
    for (int i = 1; i <= 9; ++i)
        nine += QStringLiteral(", %1 C%1").arg(i);
    const TParametrosPesquisa refused[] = {
        single(QStringLiteral("select nothing from korax_ven.no_such_table")),
        single(QStringLiteral("select CODIGO_PRODUTO") + nine + QStringLiteral(" from korax_ven.produto")),
        multi(QStringLiteral("select 0 SEL, CODIGO_PRODUTO") + nine + QStringLiteral(" from korax_ven.produto")),
    };
    for (const TParametrosPesquisa &p : refused) {
        bool shown = true;
        bool waited = true;
        EXPECT_FALSE(openUnattended(p, shown, waited)) << p.Sql.toStdString();
        EXPECT_FALSE(shown);
        EXPECT_TRUE(dialog->parametrosPesquisa.Sql.isEmpty());
        EXPECT_FALSE(dialog->Query->isActive());
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_TRUE(m_boxes.isEmpty());

    // Nine data columns fit in single mode.
    TParametrosPesquisa fits = single(QStringLiteral("select CODIGO_PRODUTO") + nine.left(nine.lastIndexOf(',')) +
                                      QStringLiteral(" from korax_ven.produto"));
    EXPECT_TRUE(open(fits, [&] { click(dialog->B_OK); }));
}

TEST_F(PesquisaGlobal5Report, AWordLikeAtivoTurnsTheFilterOnAndTheServerRefusesIt)
{
    int rows = -1;
    const auto list = open(single(QStringLiteral("select CODIGO_PRODUTO, DESCRICAO DATA_ATIVO from korax_ven.produto")), [&] {
        EXPECT_TRUE(dialog->pnlAtivo->isVisible());
        rows = dialog->cxGrid1->model()->rowCount();
        EXPECT_TRUE(dialog->isVisible());
    });
    EXPECT_FALSE(list);
    EXPECT_EQ(rows, 0);
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors[0].startsWith("ORA-")) << m_errors[0].toStdString();
}

} // namespace
