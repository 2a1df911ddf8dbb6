/*
 * Drives the print form with simulated mouse and key events and checks what its buttons, focus
 * rules, captions and dialogs do. The fixture makes a TF_TestReport window whose two print buttons
 * share one handler; that handler writes to a log and then runs a replaceable callback. A test
 * installs a callback, presses a button and compares the log with the errors gathered in m_errors.
 * Where a call blocks in a modal window, the checks are queued before the call, because nothing
 * after it runs until that window closes.
 */
#include "printpreviewfixture.h"

#include "C_Print_Form5.h"
#include "U_Preview.h"
#include "abort.h"
#include "clickbinding.h"
#include "controlevents.h"
#include "langdispatcher.h"
#include "messagebox.h"
#include "viewer/reportviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

using namespace korax::framework::test;

namespace {

// A report window as the module writes them: a parameter edit with an exit handler, an option,
// a memo, and one report handler bound to both toolbar buttons.
class TF_TestReport : public TF_Print_Form5
{
public:
    // The tab chain built here runs from edtParam to cbOption, memo and grid. The Enter test
    // relies on that order, so a control inserted between the first two changes where Enter lands.
    TF_TestReport()
    {
        setObjectName("F_TestReport");
        setWindowTitle("Relatório de teste");
        resize(531, 196);
        edtParam = new QLineEdit(this);
        edtParam->setObjectName("edtParam");
        edtParam->setGeometry(126, 69, 88, 21);
        cbOption = new QCheckBox("Opção", this);
        cbOption->setObjectName("cbOption");
        cbOption->setGeometry(126, 100, 200, 17);
        memo = new QPlainTextEdit(this);
        memo->setObjectName("memo");
        memo->setGeometry(126, 125, 200, 60);
        grid = new QTableView(this);
        grid->setObjectName("grid");
        grid->setGeometry(340, 69, 180, 100);
        // Three columns and two rows let the grid test start in the middle of the last row, reach
        // the last column and wrap round without leaving the row.
        gridRows.setColumnCount(3);
        gridRows.setRowCount(2);
        grid->setModel(&gridRows);
        setTabOrder(edtParam, cbOption);
        setTabOrder(cbOption, memo);
        setTabOrder(memo, grid);
        korax::ui::onExit(edtParam, this, &TF_TestReport::edtParamExit);
        // Both buttons share one handler, so only the sender tells a view from a print.
        korax::ui::bindClick(B_Visualiza(), this, &TF_TestReport::VisualizaImprime);
        korax::ui::bindClick(B_Imprime(), this, &TF_TestReport::VisualizaImprime);
    }

    // Logs the text as it stands at the moment of exit, so an entry such as "exit 12" shows both
    // when the handler ran and what had been typed by then.
    void edtParamExit(QObject *) { log << "exit " + edtParam->text(); }

    void VisualizaImprime(QObject *sender)
    {
        // Logged before the report runs, so a report that throws still leaves its entry, while a
        // discarded press leaves none.
        log << (sender == B_Imprime() ? "print" : "view");
        // A copy: the run may replace what the next one does.
        if (const auto run = report)
            run(sender);
    }

    QLineEdit *edtParam;
    QCheckBox *cbOption;
    QPlainTextEdit *memo;
    // The view does not own its model, so the rows live here as a member beside it.
    QStandardItemModel gridRows;
    QTableView *grid;
    // Exit and button handlers write to the same list, so their relative order can be compared.
    QStringList log;
    // Empty until a test sets it; the handler then only logs.
    std::function<void(QObject *)> report;
};

class PrintForm5Test : public PrintPreviewTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so the window is created in the environment it
        // prepares; TearDown undoes the two in reverse order.
        PrintPreviewTest::SetUp();
        m_window = TF_Print_Form5::create<TF_TestReport>();
    }
    void TearDown() override
    {
        delete m_window;
        PrintPreviewTest::TearDown();
    }

    TF_TestReport *m_window = nullptr;
};

// Finds a toolbar button by object name, or returns null when the window has no such child. Hidden
// buttons are found too, since the search goes by parentage and not by visibility.
QToolButton *button(TF_Print_Form5 &w, const char *name)
{
    return w.findChild<QToolButton *>(name);
}

} // namespace

// Uses the bare base class, so the values checked are the form's own defaults and not those
// TF_TestReport sets.
TEST_F(PrintForm5Test, TheWindowHasItsToolbarAndSettings)
{
    std::unique_ptr<TF_Print_Form5> base(TF_Print_Form5::create<TF_Print_Form5>());
    base->show();
    // A child reports itself visible only once its window is shown, so the visibility checks below
    // depend on this wait.
    ASSERT_TRUE(waitActive(base.get()));
    EXPECT_EQ(base->windowTitle(), QString("Relatorio"));
    EXPECT_EQ(base->size(), QSize(481, 199));
    EXPECT_EQ(base->minimumSize(), base->maximumSize()) << "single fixed border";
    EXPECT_TRUE(base->keyPreview());

    struct Case
    {
        const char *name;
        const char *caption;
        const char *hint;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", true},
        {"B_Imprime", "&Imprime", "Imprimir o relatório", true},
        {"B_Exportar", "E&xportar", "Exportar", false},
        {"B_Envia", "&Envia", "Enviar E-mail", false},
        {"B_Sair", "&Sair", "Fechar a janela", true},
    };
    // Expected left edge of the next visible button. Hidden ones do not advance it, so the three
    // visible buttons are expected at 0, 65 and 130, with no gap where Exportar and Envia would
    // be.
    int x = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton *b = button(*base, c.name);
        // Stops the test here because the pointer is dereferenced on the following lines.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(b->isVisible(), c.visible);
        EXPECT_EQ(b->size(), QSize(65, 26));
        if (c.visible) {
            EXPECT_EQ(b->x(), x) << "visible buttons sit side by side";
            x += 65;
        }
    }

    // B_Sair closes the window.
    QTest::mouseClick(base->B_Sair(), Qt::LeftButton);
    EXPECT_FALSE(base->isVisible());
}

// Presses a button while the handler of an earlier press is still running. The callback queues the
// second press and pumps events until it has been delivered; the log must then hold the first run
// alone, whichever button came second.
TEST_F(PrintForm5Test, APressWhileTheReportRunsIsDiscarded)
{
    struct Case
    {
        const char *name;
        const char *first;
        const char *second;
        QStringList runs;
    };
    const std::vector<Case> cases = {
        {"Visualiza twice", "B_Visualiza", "B_Visualiza", {"view"}},
        {"Imprime twice", "B_Imprime", "B_Imprime", {"print"}},
        {"Imprime while viewing", "B_Visualiza", "B_Imprime", {"view"}},
    };
    m_window->show();
    ASSERT_TRUE(waitActive(m_window));
    m_window->setActiveControl(nullptr); // no exit handler in the runs' log
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_window->log.clear();
        QToolButton *second = button(*m_window, c.second);
        // The report pumps messages while it runs; the second press arrives through them.
        m_window->report = [&](QObject *) {
            // Cleared first, so that any later press only logs. A nested press that got through
            // would then show up as one extra entry instead of starting this callback again.
            m_window->report = nullptr;
            bool pressed = false;
            // A zero timer does not fire here but in the event loop below, so the press arrives
            // from inside the running report.
            QTimer::singleShot(0, [&] {
                QTest::mouseClick(second, Qt::LeftButton);
                pressed = true;
            });
            QEventLoop loop;
            // The flag is set after the click has returned, so the loop ends only when the second
            // press was fully handled. Each round spends at most 50 ms on events.
            while (!pressed)
                loop.processEvents(QEventLoop::AllEvents, 50);
        };
        // The nested press has come and gone by the time this click returns, so the log can be
        // compared at once.
        QTest::mouseClick(button(*m_window, c.first), Qt::LeftButton);
        EXPECT_EQ(m_window->log, c.runs);

        // Once it has finished, the next press runs again.
        QTest::mouseClick(second, Qt::LeftButton);
        // One more entry than before proves that the guard was lifted. In the third case the log
        // grows from "view" to "view", "print".
        EXPECT_EQ(m_window->log.size(), c.runs.size() + 1);
    }
    // A discarded press must be silent: it may not surface as an error.
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

// A report that ends in an exception must leave the buttons usable. An ordinary error has to reach
// m_errors with its text, a silent abort has to leave nothing there, and after either one the next
// press must run.
TEST_F(PrintForm5Test, AFailedReportClearsTheGuard)
{
    struct Case
    {
        const char *name;
        std::function<void()> fail;
        QStringList errors;
    };
    const std::vector<Case> cases = {
        {"error", [] { throw std::runtime_error("ORA-00942: table or view does not exist"); },
         {"ORA-00942: table or view does not exist"}},
        {"silent abort", [] { korax::ui::abortSilently(); }, {}},
    };
    m_window->show();
    ASSERT_TRUE(waitActive(m_window));
    m_window->setActiveControl(nullptr); // no exit handler in the runs' log
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Errors pile up across the whole test, so they are cleared to let each case compare only
        // its own.
        m_errors.clear();
        m_window->log.clear();
        // Holds the current case by reference, which is why it is dropped again before the loop
        // moves on.
        m_window->report = [&](QObject *) { c.fail(); };
        QTest::mouseClick(m_window->B_Imprime(), Qt::LeftButton);
        EXPECT_EQ(m_errors, c.errors);

        m_window->report = nullptr;
        QTest::mouseClick(m_window->B_Imprime(), Qt::LeftButton);
        // The first entry comes from the failed run, the second from the press after it. With the
        // guard still set, the second press would be discarded and only one "print" would remain.
        EXPECT_EQ(m_window->log, QStringList({"print", "print"}));
    }
    EXPECT_TRUE(m_boxes.empty());
}

// A parameter's exit handler has to finish before the report reads the value, so the order of the
// log entries is what matters here.
TEST_F(PrintForm5Test, TheFocusLeavesTheParameterBeforeTheReportRuns)
{
    m_window->show();
    ASSERT_TRUE(waitActive(m_window));
    m_window->edtParam->setFocus();
    QTest::keyClicks(m_window->edtParam, "12");
    QObject *reportSender = nullptr;
    m_window->report = [&](QObject *sender) { reportSender = sender; };

    QTest::mouseClick(m_window->B_Imprime(), Qt::LeftButton);
    EXPECT_EQ(m_window->log, QStringList({"exit 12", "print"}));
    // The handler receives the pressed button itself, which reports use to tell printing from
    // viewing.
    EXPECT_EQ(reportSender, m_window->B_Imprime());
    // The first press left no active control behind, so the second press below has nothing to exit
    // and adds only "view".
    EXPECT_EQ(m_window->activeControl(), nullptr);

    QTest::mouseClick(m_window->B_Visualiza(), Qt::LeftButton);
    EXPECT_EQ(m_window->log, QStringList({"exit 12", "print", "view"})) << "no control left to exit";
}

// Walks through the key handling control by control: Esc must not close the window, and Enter
// leaves the edit, breaks the line in the memo and moves sideways in the grid.
TEST_F(PrintForm5Test, EscKeepsTheWindowAndEnterMovesToTheNextControl)
{
    m_window->show();
    ASSERT_TRUE(waitActive(m_window));

    m_window->edtParam->setFocus();
    QTest::keyClick(m_window->edtParam, Qt::Key_Escape);
    EXPECT_TRUE(m_window->isVisible());

    // Typed after Esc, so the text "7" further down also shows that Esc left the edit working and
    // added nothing to it.
    QTest::keyClicks(m_window->edtParam, "7");
    QTest::keyClick(m_window->edtParam, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), m_window->cbOption);
    EXPECT_EQ(m_window->edtParam->text(), QString("7"));
    // Exactly one exit: Esc did not trigger the handler, and moving on with Enter did so once.
    EXPECT_EQ(m_window->log, QStringList({"exit 7"}));

    // A memo takes Enter as a new line.
    m_window->memo->setFocus();
    QTest::keyClicks(m_window->memo, "a");
    QTest::keyClick(m_window->memo, Qt::Key_Return);
    QTest::keyClicks(m_window->memo, "b");
    EXPECT_EQ(QApplication::focusWidget(), m_window->memo);
    EXPECT_EQ(m_window->memo->toPlainText(), QString("a\nb"));

    // A grid goes to the next column of the same row, from the last back to the first.
    QTableView *grid = m_window->grid;
    grid->setFocus();
    // From column 1 of the last row, three presses must visit columns 2, 0 and 1. The row stays 1
    // throughout, so the wrap does not jump to another row.
    grid->setCurrentIndex(m_window->gridRows.index(1, 1));
    for (int column : {2, 0, 1}) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(grid->currentIndex().column(), column);
    }
    // The grid keeps the focus even when Enter passes its last column, unlike the edit.
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

// One dispatcher serves two windows, and each language switch must retranslate both of them as
// well as the shared message dialog texts. The cases end with language 1, so they also cover
// switching back after the other two.
TEST_F(PrintForm5Test, CaptionsFollowTheActiveLanguage)
{
    struct Case
    {
        int language;
        const char *caption;
        const char *visualiza;
        const char *imprime;
        const char *envia;
        const char *sair;
        const char *sairHint;
        const char *warning;
        const char *yes;
    };
    const std::vector<Case> cases = {
        {2, "Reporte", "&Ver", "&Imprime", "&Envia", "&Salir", "Cierre la ventana", "Advertencia", "&Sí"},
        {3, "Report", "&View", "&Print", "&Send", "E&xit", "Close the window", "Warning", "&Yes"},
        {1, "Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair", "Fechar a janela", "Warning", "&Yes"},
    };
    korax::i18n::LangDispatcher dispatcher;
    std::unique_ptr<TF_Print_Form5> base(TF_Print_Form5::create<TF_Print_Form5>());
    base->setLangDispatcher(&dispatcher);
    m_window->setLangDispatcher(&dispatcher);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        // The cast gives both list elements the same pointer type, which the braced list needs.
        for (TF_Print_Form5 *w : {base.get(), static_cast<TF_Print_Form5 *>(m_window)}) {
            EXPECT_EQ(w->B_Visualiza()->text(), QString::fromUtf8(c.visualiza));
            EXPECT_EQ(w->B_Imprime()->text(), QString::fromUtf8(c.imprime));
            EXPECT_EQ(w->B_Envia()->text(), QString::fromUtf8(c.envia));
            EXPECT_EQ(w->B_Sair()->text(), QString::fromUtf8(c.sair));
            EXPECT_EQ(w->B_Sair()->toolTip(), QString::fromUtf8(c.sairHint));
        }
        EXPECT_EQ(base->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(m_window->windowTitle(), QString("Relatório de teste")) << "the caption entry is the base's";
        // These texts come from a free function and not from a window, so they are checked once
        // per language.
        EXPECT_EQ(korax::ui::messageDialogTexts().warning, QString::fromUtf8(c.warning));
        EXPECT_EQ(korax::ui::messageDialogTexts().yes, QString::fromUtf8(c.yes));
    }

    // A window created while another language is active starts in it.
    dispatcher.setActiveLanguage(2);
    std::unique_ptr<TF_Print_Form5> late(TF_Print_Form5::create<TF_Print_Form5>());
    // No language change follows, so attaching the dispatcher must itself apply the language that
    // is already active.
    late->setLangDispatcher(&dispatcher);
    EXPECT_EQ(late->B_Sair()->text(), QString("&Salir"));
    // The message dialog texts outlive this test's windows, so the language is put back to 1 for
    // whatever runs next.
    dispatcher.setActiveLanguage(1);
}

// Preview blocks until its window closes, so the inspection is queued first and leaves its result
// in a flag. Afterwards the window must still exist, waiting for a deferred delete, and be gone
// once those deletes are flushed.
TEST_F(PrintForm5Test, PreviewShowsTheReportModallyAndReleasesTheWindow)
{
    SmallReport small;
    bool shown = false;
    queue([&] {
        TF_Preview *preview = F_Preview;
        // On failure the preview is closed as well; otherwise the modal call would never return
        // and the test would hang.
        if (!preview || !waitActive(preview)) {
            ADD_FAILURE() << "no preview window became active";
            if (preview)
                preview->close();
            return;
        }
        shown = preview->isModal() && preview->ppViewer1()->report() == &small.report
                && preview->ppViewer1()->absolutePageNo() == 1;
        // Esc goes to whatever holds the focus inside the preview, and closing it this way lets
        // the Preview call return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    m_window->Preview(m_window->B_Visualiza(), &small.report);
    EXPECT_TRUE(shown);
    ASSERT_FALSE(F_Preview.isNull()) << "released, not destroyed at once";
    // Runs the pending deletes now, since F_Preview becomes null only when the window is really
    // destroyed.
    flushDeferredDeletes();
    EXPECT_TRUE(F_Preview.isNull());
}

// The dialog is modal, so it is examined and rejected from a queued call. If no print dialog is
// the active modal widget, the flag stays false and the test fails.
TEST_F(PrintForm5Test, ConfiguraOpensThePrinterDialogWithPageRanges)
{
    bool pageRange = false;
    queue([&] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            dialog->reject();
        }
    });
    m_window->B_ConfiguraClick(nullptr);
    EXPECT_TRUE(pageRange);
    EXPECT_EQ(m_window->PrintDialog1()->objectName(), QString("PrintDialog1"));
}
