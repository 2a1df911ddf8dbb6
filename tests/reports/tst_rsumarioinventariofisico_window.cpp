#include "reportwindowtest.h"
#include "summaryfixture.h"

#include "C_PesquisaGlobal5.h"
#include "U_Preview.h"
#include "U_RSumarioInventarioFisico.h"
#include "controlstyle.h"
#include "datagrid.h"
#include "formatting.h"
#include "layout/layoutengine.h"
#include "layout/page.h"
#include "viewer/printdialog.h"
#include "viewer/reportviewer.h"

#include "korax/db/query.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace summaryfixture;

namespace {

QString expectedDate(int inventory)
{
    for (const Inventory &i : inventories()) {
        if (i.id == inventory)
            return korax::format::dateTimeToString(i.data);
    }
    return {};
}

} // namespace

TEST_F(ReportWindowTest, TheWindowHasItsControlsAndClosedQueries)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->windowTitle(), QString("Relatório - Sumário de Inventário"));
    EXPECT_EQ(w->size(), QSize(531, 196));

    struct Control
    {
        QWidget *widget;
        QRect geometry;
        QString caption;
    };
    const std::vector<Control> controls = {
        {w->edtInventario(), {126, 69, 88, 21}, ""},
        {w->bPsqInventario(), {215, 69, 20, 20}, ""},
        {w->cbCaixas(), {126, 141, 214, 17}, "Exibir detalhes das etiquetas lidas"},
    };
    for (const Control &c : controls) {
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->objectName().toStdString();
        if (auto *label = qobject_cast<QLabel *>(c.widget)) {
            EXPECT_EQ(label->text(), c.caption);
        }
        if (auto *box = qobject_cast<QCheckBox *>(c.widget)) {
            EXPECT_EQ(box->text(), c.caption);
        }
    }
    // Labels take their designed box, widened only when the caption needs more, from
    // their anchor: a right-aligned one keeps its right edge.
    struct Label
    {
        QLabel *label;
        QRect designed;
        QString caption;
    };
    const std::vector<Label> labels = {
        {w->Label1(), {75, 74, 47, 13}, "Inventário"},
        {w->lbl1(), {64, 97, 60, 13}, "Almoxarifado"},
        {w->lbl2(), {101, 116, 23, 13}, "Data"},
        {w->lblAlmoxarifado(), {129, 97, 74, 13}, "Almoxarifado"},
        {w->lblData(), {129, 116, 26, 13}, "Data"},
    };
    for (const Label &l : labels) {
        const std::string name = l.label->objectName().toStdString();
        const QRect g = l.label->geometry();
        const int needed = korax::ui::captionWidth(l.label);
        EXPECT_EQ(l.label->text(), l.caption) << name;
        EXPECT_EQ(g.width(), std::max(l.designed.width(), needed)) << name;
        EXPECT_GE(g.width(), QFontMetrics(l.label->font()).horizontalAdvance(l.caption)) << name;
        EXPECT_EQ(g.top(), l.designed.top()) << name;
        EXPECT_EQ(g.height(), l.designed.height()) << name;
        if (l.label->alignment() & Qt::AlignRight)
            EXPECT_EQ(g.right(), l.designed.right()) << name;
        else
            EXPECT_EQ(g.left(), l.designed.left()) << name;
    }
    EXPECT_GT(w->lbl1()->width(), 60) << "the caption is wider than its designed box";
    EXPECT_EQ(w->lblData()->text(), QString("Data"));
    EXPECT_TRUE(w->lblData()->font().bold());
    EXPECT_FALSE(w->cbCaixas()->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w->edtInventario()) << "the edit has the focus at start";
    EXPECT_FALSE(w->bPsqInventario()->icon().isNull());
    // What a screen reader says for the controls a user reaches.
    EXPECT_EQ(w->edtInventario()->accessibleName(), QString("Inventário"));
    EXPECT_EQ(w->bPsqInventario()->accessibleName(), QString("Pesquisar inventário (F3)"));
    EXPECT_EQ(w->cbCaixas()->accessibleName(), QString("Exibir detalhes das etiquetas lidas"));

    for (korax::db::Query *query : {w->Q_Inventario, w->Q_Relatorio, w->Q_Caixas}) {
        EXPECT_FALSE(query->isActive()) << query->objectName().toStdString();
        EXPECT_EQ(query->databaseName(), QString("Data_Base"));
    }
    EXPECT_EQ(w->Q_Inventario->sql().size(), 8);
    EXPECT_EQ(w->Q_Relatorio->sql().size(), 78);
    EXPECT_EQ(w->Q_Relatorio->sql().last(), QString("ORDER BY Z.DESCRICAO"));
    EXPECT_EQ(w->Q_Caixas->sql().size(), 12);
    EXPECT_EQ(w->Q_Caixas->sql().first(), QString("SELECT /*PRG #8266*/"));
    EXPECT_EQ(w->Q_Relatorio->paramCount(), 1) << "both places share the one inventory number";
}

TEST_F(ReportWindowTest, TheEditTakesDigitsAndEditingKeysOnly)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    focus(w->edtInventario());
    QTest::keyClicks(w->edtInventario(), "1a2 b-3,.x");
    EXPECT_EQ(w->edtInventario()->text(), QString("123"));
    QTest::keyClick(w->edtInventario(), Qt::Key_Backspace);
    EXPECT_EQ(w->edtInventario()->text(), QString("12"));
    // Delete types no character: the edit handles it as it does Backspace.
    QTest::keyClick(w->edtInventario(), Qt::Key_Home);
    QTest::keyClick(w->edtInventario(), Qt::Key_Delete);
    EXPECT_EQ(w->edtInventario()->text(), QString("2"));
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

// The edit's menu offers what it does (pasting stays) but no shortcut the digit filter drops.
TEST_F(ReportWindowTest, TheEditsMenuOffersNoKeyTheEditDrops)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    focus(w->edtInventario());
    QTest::keyClicks(w->edtInventario(), "7");
    QApplication::clipboard()->setText(QStringLiteral("12abc"));
    QStringList texts;
    QMenu *shown = nullptr;
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!shown)
            return;
        for (QAction *action : shown->actions())
            if (!action->isSeparator())
                texts << action->text();
        for (QAction *action : shown->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Colar"))
                || action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Paste")))
                action->trigger();
        shown->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w->edtInventario()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w->edtInventario(), &event);
    ASSERT_TRUE(shown) << "a menu came up";
    ASSERT_GE(texts.size(), 4) << texts.join('|').toStdString();
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains(QLatin1Char('\t'))) << text.toStdString();
    // Its items still work: the paste the key filter never sees.
    EXPECT_EQ(w->edtInventario()->text(), QString("712abc"));
    // And the keys it no longer offers are dropped, as before.
    w->edtInventario()->clear();
    QTest::keyClick(w->edtInventario(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->edtInventario()->text(), QString());
    w->edtInventario()->setText(QStringLiteral("1"));
    m_errors.clear();
}

// Tab, Shift+Tab and Enter are no typed characters: the digit filter never drops them, and
// each one leaves the edit and looks the inventory up.
TEST_F(ReportWindowTest, NavigationKeysLeaveTheEditAndLookTheInventoryUp)
{
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier},
    };
    for (const Case &c : cases) {
        TF_RSumarioInventarioFisico *w = createWindow();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        focus(w->edtInventario());
        QTest::keyClicks(w->edtInventario(), "10");
        QTest::keyClick(w->edtInventario(), c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), w->cbCaixas()) << c.name;
        EXPECT_EQ(w->edtInventario()->text(), QString("10")) << c.name;
        EXPECT_EQ(w->lblAlmoxarifado()->text(), QString("1 - Câmara Fria 1")) << c.name;
        EXPECT_EQ(w->lblData()->text(), expectedDate(10)) << c.name;
        EXPECT_EQ(w->lblData()->text(), QString("02/03/2026 08:00:00")) << c.name;
        EXPECT_TRUE(w->Q_Inventario->isActive()) << "the header query stays open";
        w->close();
        delete w;
        m_window = nullptr;
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

TEST_F(ReportWindowTest, LeavingTheEditEmptyLooksUpInventoryZero)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    focus(w->edtInventario());
    QTest::keyClicks(w->edtInventario(), "20");
    focus(w->cbCaixas()); // leaves the edit
    ASSERT_EQ(w->lblAlmoxarifado()->text(), QString("1 - Câmara Fria 1"));

    focus(w->edtInventario());
    w->edtInventario()->clear();
    QTest::keyClicks(w->edtInventario(), "  ");
    focus(w->cbCaixas()); // leaves the edit
    EXPECT_EQ(w->edtInventario()->text(), QString("0"));
    EXPECT_EQ(w->lblAlmoxarifado()->text(), QString());
    EXPECT_EQ(w->lblData()->text(), QString());
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

TEST_F(ReportWindowTest, TextThatIsNoNumberFailsAndLeavesTheQueryClosed)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    focus(w->edtInventario());
    w->edtInventario()->setText("12abc"); // pasted: the key filter never saw it
    focus(w->cbCaixas()); // leaves the edit
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().contains("12abc")) << m_errors.first().toStdString();
    EXPECT_FALSE(w->Q_Inventario->isActive());
}

// F3 and the search button open the inventory list; what the user picks comes back into
// the edit and is looked up at once, cancelling changes nothing.
TEST_F(ReportWindowTest, TheInventoryListFillsTheEditOrChangesNothing)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    focus(w->edtInventario());
    QTest::keyClicks(w->edtInventario(), "7");

    QStringList seenColumns;
    whenModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 *dialog) {
        for (int i = 0; i < dialog->Query->fieldCount(); ++i)
            seenColumns << dialog->Query->field(i).fieldName();
        QTest::mouseClick(dialog->B_Cancela, Qt::LeftButton);
    });
    QTest::keyClick(w->edtInventario(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(seenColumns, QStringList({"Data", "Código Inventário", "Código Almoxarifado"}));
    EXPECT_EQ(w->edtInventario()->text(), QString("7"));
    EXPECT_EQ(w->lblAlmoxarifado()->text(), QString("Almoxarifado"));

    // Newest first: inventory 20, then 10. Down to the second row, then OK.
    whenModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 *dialog) {
        dialog->DBGrid1->setFocus();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Down);
        QTest::mouseClick(dialog->B_OK, Qt::LeftButton);
    });
    QTest::mouseClick(w->bPsqInventario(), Qt::LeftButton);
    EXPECT_EQ(w->edtInventario()->text(), QString("10"));
    EXPECT_EQ(w->lblAlmoxarifado()->text(), QString("1 - Câmara Fria 1"));
    EXPECT_EQ(w->lblData()->text(), expectedDate(10));

    whenModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5 *dialog) {
        QTest::mouseClick(dialog->B_OK, Qt::LeftButton);
    });
    QTest::keyClick(w->edtInventario(), Qt::Key_F3);
    EXPECT_EQ(w->edtInventario()->text(), QString("20"));
    EXPECT_EQ(w->lblData()->text(), expectedDate(20));
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

// The base takes the focus off the edit before the report runs: an empty edit becomes "0"
// and the report runs for inventory 0, with no product lines and no warning.
TEST_F(ReportWindowTest, AToolbarClickWithTheEmptyEditFocusedRunsInventoryZero)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    focus(w->edtInventario());

    int pages = -1;
    int productLines = -1;
    whenModal<TF_Preview>([&](TF_Preview *preview) {
        korax::report::LayoutEngine *engine = preview->ppViewer1()->engine();
        pages = engine->pageCount();
        productLines = int(engine->page(1)->texts("ppDBText6").size());
        QTest::mouseClick(preview->B_Sair(), Qt::LeftButton);
    });
    QTest::mouseClick(w->B_Visualiza(), Qt::LeftButton);

    EXPECT_EQ(w->edtInventario()->text(), QString("0"));
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(productLines, 0);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
    EXPECT_FALSE(w->Q_Relatorio->isActive()) << "closed when the preview closes";
    EXPECT_TRUE(w->Q_Caixas->isActive());
    flushDeferredDeletes();
    EXPECT_TRUE(F_Preview.isNull()) << "the preview window is released";
}

TEST_F(ReportWindowTest, AnEmptyEditOutsideTheFocusIsRefusedWithAWarning)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    focus(w->cbCaixas());
    w->edtInventario()->clear(); // leaving it made it "0"; emptied again from outside
    bool previewShown = false;
    whenModal<TF_Preview>([&](TF_Preview *preview) {
        previewShown = true;
        preview->close();
    });
    QTest::mouseClick(w->B_Visualiza(), Qt::LeftButton);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QString("Informe o inventário para poder continuar!"));
    EXPECT_EQ(m_boxes[0].caption, QString(".:: Advertência ::."));
    EXPECT_EQ(m_boxes[0].icon, korax::ui::MessageIcon::Warning);
    EXPECT_EQ(m_boxes[0].buttons, korax::ui::MessageButtons::Ok);
    EXPECT_TRUE(m_errors.isEmpty()) << "a silent stop: " << m_errors.join("\n").toStdString();
    EXPECT_FALSE(w->Q_Relatorio->isActive());
    EXPECT_FALSE(previewShown);
}

// "&Imprime" goes through the engine's print dialog, which offers printing to a file; the
// report's data stays open afterwards.
TEST_F(ReportWindowTest, PrintingGoesThroughThePrintDialog)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    focus(w->edtInventario());
    QTest::keyClicks(w->edtInventario(), "20");
    QString title;
    whenModal<korax::report::PrintDialog>([&](korax::report::PrintDialog *dialog) {
        title = dialog->windowTitle();
        auto *toFile = dialog->findChild<QCheckBox *>(QStringLiteral("cbPrintToFile"));
        ASSERT_NE(toFile, nullptr);
        EXPECT_TRUE(toFile->isVisibleTo(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(w->B_Imprime(), Qt::LeftButton);
    EXPECT_EQ(title, QString("Imprimir"));
    EXPECT_EQ(w->ppReport.deviceType, korax::report::DeviceType::Printer);
    EXPECT_TRUE(w->Q_Relatorio->isActive());
    EXPECT_TRUE(w->Q_Caixas->isActive());
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

// A report that fails while the preview lays it out still releases the preview and closes
// the report's query.
TEST_F(ReportWindowTest, APreviewThatFailsIsReleasedAndClosesTheReportQuery)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    focus(w->edtInventario());
    QTest::keyClicks(w->edtInventario(), "10");
    w->ppReport.beforePrint = [] { throw std::runtime_error("report start failed"); };
    whenModal<TF_Preview>([&](TF_Preview *preview) { QTest::mouseClick(preview->B_Sair(), Qt::LeftButton); });
    QTest::mouseClick(w->B_Visualiza(), Qt::LeftButton);
    cancelModalActions();
    ASSERT_FALSE(m_errors.isEmpty());
    EXPECT_TRUE(m_errors.join("\n").contains("report start failed")) << m_errors.join("\n").toStdString();
    EXPECT_FALSE(w->Q_Relatorio->isActive());
    flushDeferredDeletes();
    EXPECT_TRUE(F_Preview.isNull());

    // The guard is clear again: the next run works.
    w->ppReport.beforePrint = [] {};
    m_errors.clear();
    int pages = 0;
    whenModal<TF_Preview>([&](TF_Preview *preview) {
        pages = preview->ppViewer1()->engine()->pageCount();
        QTest::mouseClick(preview->B_Sair(), Qt::LeftButton);
    });
    QTest::mouseClick(w->B_Visualiza(), Qt::LeftButton);
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

// The check box is the summary's "list labels" option: clicked on, the preview lists the
// labels read under each product; clicked off again, it does not.
TEST_F(ReportWindowTest, TheCheckBoxDecidesWhetherThePreviewListsTheLabels)
{
    TF_RSumarioInventarioFisico *w = createWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->edtInventario()->setText("10");
    EXPECT_FALSE(w->summary().listLabels());

    auto labelsShown = [&] {
        int labels = -1;
        whenModal<TF_Preview>([&](TF_Preview *preview) {
            korax::report::LayoutEngine *engine = preview->ppViewer1()->engine();
            labels = int(engine->page(1)->texts("ppDBText9").size());
            QTest::mouseClick(preview->B_Sair(), Qt::LeftButton);
        });
        QTest::mouseClick(w->B_Visualiza(), Qt::LeftButton);
        flushDeferredDeletes();
        return labels;
    };
    QTest::mouseClick(w->cbCaixas(), Qt::LeftButton);
    EXPECT_TRUE(w->summary().listLabels());
    EXPECT_GT(labelsShown(), 6) << "Corte 01 alone has seven labels";
    QTest::mouseClick(w->cbCaixas(), Qt::LeftButton);
    EXPECT_FALSE(w->summary().listLabels());
    EXPECT_EQ(labelsShown(), 0);
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}
