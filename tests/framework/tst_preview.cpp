#include "printpreviewfixture.h"

#include "NumEdit.h"
#include "U_Preview.h"
#include "clickbinding.h"
#include "contextmenu.h"
#include "layout/layoutengine.h"
#include "viewer/printdialog.h"
#include "viewer/reportviewer.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace korax::framework::test;
using korax::report::ZoomMode;

namespace {

class PreviewTest : public PrintPreviewTest
{
protected:
    // Shows the report in the preview, runs action inside the modal run and then closes the
    // window if the action left it open.
    void runPreview(SmallReport &small, const std::function<void(TF_Preview &)> &action)
    {
        queue([&] {
            if (waitActive(&m_preview))
                action(m_preview);
            else
                ADD_FAILURE() << "the preview did not become active";
            if (m_preview.isVisible())
                m_preview.close();
        });
        m_preview.Execute(&small.report);
    }

    TF_Preview m_preview;
};

QScrollBar *vertical(TF_Preview &p) { return p.ppViewer1()->verticalScrollBar(); }

} // namespace

TEST_F(PreviewTest, OpensOnTheFirstPageWithThePageFieldFocusedAndTheReportSentOnce)
{
    SmallReport small;
    runPreview(small, [&](TF_Preview &p) {
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1());
        EXPECT_TRUE(p.Executed);
        EXPECT_TRUE(p.isMaximized());
        EXPECT_EQ(p.windowTitle(), QString("Visualização"));
        EXPECT_EQ(p.AdrockComboBox1()->currentText(), QString("Largura da Página"));
        EXPECT_EQ(p.ppViewer1()->zoomMode(), ZoomMode::PageWidth);
        EXPECT_EQ(p.ppViewer1()->absolutePageNo(), 1);
        EXPECT_EQ(p.NumEdit1()->value(), 1.0);
        EXPECT_EQ(p.NumEdit1()->decimals(), 0);
        EXPECT_EQ(p.NumEdit1()->textAlignment(), TNumEdit::taCenter);
        EXPECT_EQ(p.L_Status()->text(), p.ppViewer1()->statusText());
        EXPECT_FALSE(p.L_Status()->text().isEmpty());
        // What a screen reader says for the page controls.
        const std::pair<const char *, QString> names[] = {
            {"SpeedButton3", "Primeira página"}, {"SpeedButton4", "Página anterior"},
            {"NumEdit1", "Ir para a página"},    {"SpeedButton5", "Próxima página"},
            {"SpeedButton6", "Última página"},   {"AdrockComboBox1", "Zoom"},
        };
        for (const auto &[control, name] : names) {
            QWidget *widget = p.findChild<QWidget *>(control);
            ASSERT_NE(widget, nullptr) << control;
            EXPECT_EQ(widget->accessibleName(), name) << control;
        }
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

TEST_F(PreviewTest, ThePageFieldKeysScrollAndTurnPages)
{
    struct Case
    {
        const char *name;
        int startPage;
        int startPosition; // in line increments; -1: at the bottom
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;          // 0: the last page
        int position;      // in line increments; -1: at the bottom
    };
    const std::vector<Case> cases = {
        {"Down", 2, 3, Qt::Key_Down, Qt::NoModifier, 2, 4},
        {"Up", 2, 3, Qt::Key_Up, Qt::NoModifier, 2, 2},
        {"Page Down inside the page", 1, 0, Qt::Key_PageDown, Qt::NoModifier, 1, 10},
        {"Page Down at the bottom", 1, -1, Qt::Key_PageDown, Qt::NoModifier, 2, 0},
        {"Page Up inside the page", 2, 15, Qt::Key_PageUp, Qt::NoModifier, 2, 5},
        {"Page Up at the top", 2, 0, Qt::Key_PageUp, Qt::NoModifier, 1, -1},
        {"Home", 3, 7, Qt::Key_Home, Qt::NoModifier, 3, 0},
        {"Ctrl+Home", 3, 7, Qt::Key_Home, Qt::ControlModifier, 1, 7},
        {"Ctrl+Shift+Home", 3, 7, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 3, 0},
        {"End", 2, 0, Qt::Key_End, Qt::NoModifier, 2, -1},
        {"Ctrl+End", 2, 0, Qt::Key_End, Qt::ControlModifier, 0, 0},
        {"Ctrl+Shift+End", 2, 0, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 2, -1},
        {"Ctrl+Alt+End", 2, 0, Qt::Key_End, Qt::ControlModifier | Qt::AltModifier, 2, -1},
    };
    SmallReport small;
    runPreview(small, [&](TF_Preview &p) {
        korax::report::ReportViewer *viewer = p.ppViewer1();
        // Large enough to scroll both ways in the window.
        viewer->setZoomPercentage(150);
        const int step = vertical(p)->singleStep();
        ASSERT_GT(step, 0);
        ASSERT_GT(vertical(p)->maximum(), 20 * step) << "the page must be taller than the window";
        const int last = viewer->engine()->pageCount();
        ASSERT_GE(last, 4);
        const auto position = [&](int increments) { return increments < 0 ? vertical(p)->maximum() : increments * step; };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            viewer->gotoPage(c.startPage);
            vertical(p)->setValue(position(c.startPosition));
            QTest::keyClick(p.NumEdit1(), c.key, c.modifiers);
            const int page = c.page == 0 ? last : c.page;
            EXPECT_EQ(viewer->absolutePageNo(), page);
            EXPECT_EQ(vertical(p)->value(), position(c.position));
            EXPECT_EQ(p.NumEdit1()->value(), double(page));
        }

        QScrollBar *horizontal = viewer->horizontalScrollBar();
        ASSERT_GT(horizontal->maximum(), 2 * horizontal->singleStep());
        horizontal->setValue(0);
        QTest::keyClick(p.NumEdit1(), Qt::Key_Right);
        EXPECT_EQ(horizontal->value(), horizontal->singleStep());
        QTest::keyClick(p.NumEdit1(), Qt::Key_Right);
        QTest::keyClick(p.NumEdit1(), Qt::Key_Left);
        EXPECT_EQ(horizontal->value(), horizontal->singleStep());
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

TEST_F(PreviewTest, EnterInThePageFieldGoesToTheTypedPage)
{
    int beeps = 0;
    const auto previousBeep = TNumEdit::setBeepFunction([&] { ++beeps; });
    SmallReport small;
    runPreview(small, [&](TF_Preview &p) {
        TNumEdit *edit = p.NumEdit1();
        edit->selectAll();
        QTest::keyClicks(edit, "3");
        EXPECT_EQ(p.ppViewer1()->absolutePageNo(), 1);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(p.ppViewer1()->absolutePageNo(), 3);
        EXPECT_EQ(edit->text(), QString("3"));
        EXPECT_EQ(beeps, 1) << "the field refuses the Enter character after going to the page";

        // A number too large for a page number is a conversion error; the window stays.
        edit->setText("99999999999");
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(m_errors.size(), 1);
        EXPECT_EQ(m_errors.first(), QString("'99999999999' is not a valid integer value"));
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(p.ppViewer1()->absolutePageNo(), 3);
    });
    TNumEdit::setBeepFunction(previousBeep);
}

TEST_F(PreviewTest, APageOutsideTheReportLeavesTheFieldOnThePageShown)
{
    SmallReport small;
    runPreview(small, [&](TF_Preview &p) {
        TNumEdit *edit = p.NumEdit1();
        p.ppViewer1()->lastPage();
        const int last = p.ppViewer1()->absolutePageNo();
        ASSERT_GE(last, 2);
        p.ppViewer1()->firstPage();
        const struct
        {
            QString typed;
            int shown;
        } cases[] = {{QString::number(last), last}, {QStringLiteral("9"), last}, {QStringLiteral("1"), 1},
                     {QStringLiteral("0"), 1}, {QStringLiteral("99"), last}};
        for (const auto &c : cases) {
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(p.ppViewer1()->absolutePageNo(), c.shown) << c.typed.toStdString();
            EXPECT_EQ(edit->text(), QString::number(c.shown)) << c.typed.toStdString();
            EXPECT_TRUE(p.L_Status()->text().contains(QStringLiteral("%1 de %2").arg(c.shown).arg(last)))
                << c.typed.toStdString() << ": " << p.L_Status()->text().toStdString();
        }
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    });
}

TEST_F(PreviewTest, NavigationButtonsTurnPagesAndReportThePageAndStatus)
{
    struct Case
    {
        const char *button;
        int page; // 0: the last page
    };
    const std::vector<Case> cases = {
        {"SpeedButton5", 2}, {"SpeedButton5", 3}, {"SpeedButton4", 2},
        {"SpeedButton6", 0}, {"SpeedButton3", 1},
    };
    SmallReport small;
    runPreview(small, [&](TF_Preview &p) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.button);
            auto *button = p.findChild<QToolButton *>(c.button);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            const int last = p.ppViewer1()->engine()->generatedPageCount();
            const int page = c.page == 0 ? last : c.page;
            EXPECT_EQ(p.ppViewer1()->absolutePageNo(), page);
            EXPECT_EQ(p.NumEdit1()->value(), double(page));
            EXPECT_EQ(p.L_Status()->text(), p.ppViewer1()->statusText());
        }
        EXPECT_EQ(p.L_Status()->text(), QString("Página 1 de %1").arg(p.ppViewer1()->engine()->pageCount()));
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

TEST_F(PreviewTest, ZoomItemsSetTheViewerAndReturnToThePageField)
{
    struct Case
    {
        Qt::Key key; // pressed in the zoom list
        const char *item;
        ZoomMode mode;
        int percent; // with ZoomMode::Percentage
    };
    const std::vector<Case> cases = {
        {Qt::Key_Down, "Página Inteira", ZoomMode::WholePage, 0},
        {Qt::Key_Down, "Tamanho Normal", ZoomMode::Percentage, 100},
        {Qt::Key_Down, "10%", ZoomMode::Percentage, 10},
        {Qt::Key_Down, "25%", ZoomMode::Percentage, 25},
        {Qt::Key_Down, "50%", ZoomMode::Percentage, 50},
        {Qt::Key_Down, "75%", ZoomMode::Percentage, 75},
        {Qt::Key_Down, "100%", ZoomMode::Percentage, 100},
        {Qt::Key_Down, "150%", ZoomMode::Percentage, 150},
        {Qt::Key_Home, "Largura da Página", ZoomMode::PageWidth, 0},
        // An item the mapping does not know leaves the zoom as it was.
        {Qt::Key_End, "200%", ZoomMode::PageWidth, 0},
    };
    SmallReport small;
    runPreview(small, [&](TF_Preview &p) {
        QComboBox *zoom = p.AdrockComboBox1();
        ASSERT_EQ(zoom->count(), 9);
        zoom->addItem("200%");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.item);
            QTest::keyClick(p.NumEdit1(), Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(QApplication::focusWidget(), zoom);
            QTest::keyClick(zoom, c.key);
            EXPECT_EQ(zoom->currentText(), QString::fromUtf8(c.item));
            EXPECT_EQ(p.ppViewer1()->zoomMode(), c.mode);
            if (c.mode == ZoomMode::Percentage) {
                EXPECT_EQ(p.ppViewer1()->zoomPercentage(), c.percent);
            }
            EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1());
        }
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

TEST_F(PreviewTest, TheReportIsSentToItsDevicesOncePerShowing)
{
    SmallReport small;
    int startsAtShow = 0;
    runPreview(small, [&](TF_Preview &p) {
        startsAtShow = small.starts;
        EXPECT_GE(startsAtShow, 1);
        p.ppViewer1()->gotoPage(3);

        // Back in the page field through the zoom list and Ctrl+G: no new run, same page.
        QTest::keyClick(p.NumEdit1(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(p.AdrockComboBox1(), Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), p.NumEdit1());
        QTest::keyClick(p.NumEdit1(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), p.AdrockComboBox1());
        QTest::keyClick(p.AdrockComboBox1(), Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), p.NumEdit1());

        EXPECT_EQ(small.starts, startsAtShow);
        EXPECT_EQ(p.ppViewer1()->absolutePageNo(), 3);
    });
    // The first focus of the page field ran the report again from its first record.
    SmallReport unsent;
    korax::report::ReportViewer viewer;
    viewer.setReport(&unsent.report);
    EXPECT_EQ(startsAtShow, unsent.starts + 1);
}

TEST_F(PreviewTest, EscClosesThroughSairAndCtrlPPrintsThroughImprime)
{
    SmallReport small;
    bool printDialogShown = false;
    runPreview(small, [&](TF_Preview &p) {
        // Ctrl+P: the print command of the viewer, with its print dialog.
        queue([&] {
            if (auto *dialog = qobject_cast<korax::report::PrintDialog *>(QApplication::activeModalWidget())) {
                printDialogShown = true;
                dialog->reject();
            }
        });
        QTest::keyClick(p.NumEdit1(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(printDialogShown);
        EXPECT_TRUE(p.isVisible());

        // Both keys act through the buttons' bindings, whatever they are bound to now.
        int prints = 0;
        QObject *printSender = nullptr;
        korax::ui::bindClick(p.B_Imprime(), [&](QObject *sender) {
            ++prints;
            printSender = sender;
        });
        QTest::keyClick(p.NumEdit1(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(prints, 1);
        EXPECT_EQ(printSender, p.B_Imprime());

        QTest::keyClick(p.NumEdit1(), Qt::Key_Escape);
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(m_preview.ppViewer1()->report(), nullptr) << "the viewer lets go of the caller's report";
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

TEST_F(PreviewTest, TheContextMenuHoldsItsItemsAndShortcuts)
{
    struct Case
    {
        const char *name;
        const char *caption;
        QKeySequence shortcut;
    };
    const std::vector<Case> cases = {
        {"Imprime1", "Imprime", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Irparapgina1", "Ir para página ...", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"Zoom1", "Zoom", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"Sair1", "Sair", QKeySequence(Qt::Key_Escape)},
    };
    korax::ui::ContextMenu *menu = m_preview.PopupMenu1();
    ASSERT_EQ(korax::ui::ContextMenu::of(&m_preview), menu);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QAction *item = menu->item(c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(item->shortcut(), c.shortcut);
    }
    EXPECT_TRUE(menu->item("N1")->isSeparator());
    EXPECT_TRUE(menu->item("N3")->isSeparator());
}

TEST_F(PreviewTest, EscStopsTheWayToTheLastPageBeforeItClosesTheWindow)
{
    SmallReport large(30000);
    // Each detail spends a moment, so that the way to the last page takes many slices.
    large.report.detail.beforePrint = [] {
        QElapsedTimer spent;
        spent.start();
        while (spent.nsecsElapsed() < 30000) {
        }
    };
    runPreview(large, [&](TF_Preview &p) {
        QTest::mouseClick(p.findChild<QToolButton *>("SpeedButton6"), Qt::LeftButton);
        EXPECT_TRUE(p.ppViewer1()->isSeeking());
        QTRY_VERIFY_WITH_TIMEOUT(p.L_Status()->text().endsWith(QString::fromUtf8(" de …"))
                                     && p.ppViewer1()->engine()->generatedPageCount() > 2,
                                 60000);
        QTest::keyClick(p.NumEdit1(), Qt::Key_Escape);
        EXPECT_TRUE(p.isVisible()) << "the first Esc stops the layout only";
        EXPECT_FALSE(p.ppViewer1()->isSeeking());
        const int reached = p.ppViewer1()->absolutePageNo();
        EXPECT_EQ(reached, p.ppViewer1()->engine()->generatedPageCount());
        EXPECT_EQ(p.NumEdit1()->value(), double(reached));
        EXPECT_EQ(p.L_Status()->text(), QString("Página %1").arg(reached));
        QTest::keyClick(p.NumEdit1(), Qt::Key_Escape);
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(m_preview.ppViewer1()->report(), nullptr);
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}
