/*
 * Runs the error dialog and the list of accounting inconsistencies through their real modal loops
 * against the demo server. Translate receives an exception and blocks while a window is up, so the
 * keys to press and values to read are registered with whenModal first and run from the fixture's
 * timer. A message with CTB_ONLINE in capitals takes the accounting path of record, list and
 * clear; the others here are turned into wording by a server query. Checks then look at the
 * dialog, the noted statements and the remaining rows.
 */
#include "errorsfixture.h"

#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "abort.h"
#include "clickbinding.h"
#include "clipboard.h"
#include "contextmenu.h"
#include "datagrid.h"
#include "datasetmodel.h"
#include "guard.h"

#include "korax/db/database.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace {

// These texts are compared with whole noted statements, so they must match character for
// character, including the double spaces.
const QString kMessageStatement = QStringLiteral("select korax.pkg_erro.mensagem_erro(:1) mensagem from dual");
const QString kRecord = QStringLiteral("BEGIN  KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
const QString kClear = QStringLiteral("BEGIN  KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                      "  DELETE KORAX_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
const QString kAccountingError =
    QStringLiteral("ORA-20100: CTB_ONLINE - Inconsistências na contabilização online do documento 7");

// The text travels as plain bytes in a standard exception, so messages that are not valid UTF-8
// can be passed as well.
std::exception_ptr errorWith(const std::string &message)
{
    return std::make_exception_ptr(std::runtime_error(message));
}

// Gives the message of a standard exception, or "(no error)" on a normal return. Exceptions of
// other types pass through.
std::string failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        return error.what();
    }
    return "(no error)";
}

class ErroTest : public ErrorsTest
{
protected:
    // A widget needs the application object, so the dialog is created after the base set-up and
    // destroyed before the base teardown.
    void SetUp() override
    {
        ErrorsTest::SetUp();
        m_dialog = std::make_unique<TF_Erro>();
    }
    void TearDown() override
    {
        m_dialog.reset();
        ErrorsTest::TearDown();
    }

    // Translate as the framework calls it; notes what the dialog showed and closes it
    // with Enter, as a user would.
    void translateAndPressEnter(const std::string &message)
    {
        // Reset first, so it stays false if Translate throws before the window opens. In that case
        // the registered action also stays pending until another whenModal replaces it.
        m_shown = false;
        whenModal(QStringLiteral("F_Erro"), [this] {
            m_shown = true;
            // Focus has to be read while the window is up, before the key press closes it.
            m_focusOnMemo = QApplication::focusWidget() == m_dialog->Memo1();
            m_shownText = m_dialog->memoText();
            QTest::keyClick(m_dialog->Memo1(), Qt::Key_Return);
        });
        m_dialog->Translate(nullptr, errorWith(message));
    }

    QStringList statementsRun() const { return m_connection->statements(); }

    std::unique_ptr<TF_Erro> m_dialog;
    bool m_shown = false;
    bool m_focusOnMemo = false;
    QString m_shownText;
};

} // namespace

TEST_F(ErroTest, ShowsTheServersWordingAndKeepsTheRawText)
{
    // The lower-case "ctb_online" must not start the accounting path, as the marker is
    // case-sensitive. The application error loses its "ORA-20001: " prefix and the ORA-06512 line.
    // In the last case all three kinds of line break come out as "\r\n".
    const struct
    {
        const char *name;
        std::string raw;
        QString shown;
    } cases[] = {
        {"known Oracle code", "ORA-00942: table or view does not exist",
         QStringLiteral("Tabela ou visão inexistente, ou sem permissão de acesso.")},
        {"marker only in lower case", "ORA-01400: ctb_online cannot insert NULL",
         QStringLiteral("Campo obrigatório não informado.")},
        {"application error", "ORA-20001: Saldo insuficiente no almoxarifado\nORA-06512: at line 1",
         QStringLiteral("Saldo insuficiente no almoxarifado")},
        {"several lines, every kind of break", "Primeira linha\nsegunda\r\nterceira\rquarta",
         QStringLiteral("Primeira linha\r\nsegunda\r\nterceira\r\nquarta")},
    };
    // One dialog serves all cases, so text or state left from an earlier message would show up in
    // the next.
    for (const auto &c : cases) {
        translateAndPressEnter(c.raw);
        EXPECT_TRUE(m_shown) << c.name;
        EXPECT_TRUE(m_focusOnMemo) << c.name;
        EXPECT_EQ(m_shownText, c.shown) << c.name;
        // The raw text is kept whole, including the codes and lines that the shown wording leaves
        // out.
        EXPECT_EQ(m_dialog->sMensagemTecnica, QString::fromStdString(c.raw)) << c.name;
        EXPECT_FALSE(m_dialog->isVisible()) << c.name << ": Enter closes it";
        EXPECT_EQ(m_dialog->modalResult(), korax::ui::mrOk) << c.name;
        EXPECT_FALSE(statementsRun().contains(kRecord)) << c.name;
    }
    // Looks at the last case, whose message has four lines.
    EXPECT_EQ(m_dialog->Memo1()->document()->blockCount(), 4) << "the server's lines show as lines";
    EXPECT_TRUE(unexpectedModals().isEmpty()) << unexpectedModals().join(',').toStdString();
}

TEST_F(ErroTest, TheLookOfTheDialog)
{
    // The dialog is never shown here, so these are the values it has from construction alone.
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Mensagem"));
    EXPECT_TRUE(m_dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(m_dialog->size(), QSize(479, 208));
    EXPECT_EQ(m_dialog->Memo1()->geometry(), QRect(159, 71, 305, 90));
    EXPECT_TRUE(m_dialog->Memo1()->isReadOnly());
    EXPECT_EQ(m_dialog->SpeedButton1()->geometry(), QRect(270, 169, 100, 25));
    EXPECT_EQ(m_dialog->SpeedButton1()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(m_dialog->SpeedButton1()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(m_dialog->Image2()->geometry(), QRect(164, 14, 53, 57));
    EXPECT_EQ(m_dialog->memoText(), QStringLiteral("\r\n")) << "one empty line at first";
    const QList<QAction *> items = m_dialog->PopupMenu1->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Copiar informações técnicas"));
    EXPECT_TRUE(items[0]->shortcut().isEmpty());
    EXPECT_EQ(items[1]->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(korax::ui::ContextMenu::of(m_dialog->Memo1()), m_dialog->PopupMenu1);
}

TEST_F(ErroTest, OkClosesAndCopyPutsTheFiveLinesOnTheClipboard)
{
    const std::string raw = "Linha A\nLinha B";
    whenModal(QStringLiteral("F_Erro"), [this] {
        // Other text is placed on the clipboard first, so a copy action that did nothing would be
        // noticed.
        korax::ui::setClipboardText(QStringLiteral("antes"));
        m_dialog->Copiarinformaestcnicas1->trigger();
        QTest::mouseClick(m_dialog->SpeedButton1(), Qt::LeftButton);
    });
    m_dialog->Translate(nullptr, errorWith(raw));
    EXPECT_FALSE(m_dialog->isVisible());
    // The two parts differ in their line breaks: the displayed text has "\r\n" between its lines,
    // while the technical one keeps the bare "\n" of the raw message.
    EXPECT_EQ(korax::ui::clipboardText(),
              QStringLiteral("****** Mensagem Exibida ******\r\n"
                             "Linha A\r\nLinha B\r\n"
                             "\r\n"
                             "****** Mensagem Técnica ******\r\n"
                             "Linha A\nLinha B\r\n"));
}

TEST_F(ErroTest, TheRawMessageReachesTheServerUnchangedAsTheBoundParameter)
{
    // The inputs are quotes with SQL after them, bytes that are not UTF-8, a text of 4000
    // characters, and a line break that must not be altered on its way.
    const std::string cases[] = {
        "it's a 'quoted' text; drop table x; --",
        std::string("ORA-00942: byte \xff\xfe\x80 that is not UTF-8"),
        std::string(4000, 'x'),
        "two\r\nlines",
    };
    for (const std::string &raw : cases) {
        m_connection->forget();
        translateAndPressEnter(raw);
        // Exactly one statement runs and its text is constant: the message appears only as the
        // bound value, so quotes in it cannot change the SQL.
        ASSERT_EQ(statementsRun(), QStringList{kMessageStatement});
        ASSERT_EQ(m_connection->binds().size(), 1u);
        EXPECT_EQ(m_connection->binds()[0].name, QStringLiteral("1"));
        // Compared as bytes, because decoding to text would replace \xff\xfe\x80 and hide a
        // change.
        EXPECT_EQ(m_connection->binds()[0].value.toByteArray(), QByteArray::fromStdString(raw));
    }
    // What the server answered for the last two, whole.
    EXPECT_EQ(m_shownText, QStringLiteral("two\r\nlines"));
}

TEST_F(ErroTest, AFailingMessageQueryLeavesTheHandlerAndShowsNothing)
{
    // A successful message first gives the memo real content, so the later comparison can tell
    // whether the failed call touched it.
    translateAndPressEnter("ORA-00942: table or view does not exist");
    const QString before = m_dialog->memoText();

    m_connection->fail(QStringLiteral("mensagem_erro"), QStringLiteral("ORA-00904: \"KORAX\".\"PKG_ERRO\": invalid identifier"));
    // The query's own error leaves Translate in place of the one being reported, and no window
    // opens.
    EXPECT_EQ(failureOf([&] { translateAndPressEnter("ORA-01403: no data found"); }),
              "ORA-00904: \"KORAX\".\"PKG_ERRO\": invalid identifier");
    EXPECT_FALSE(m_shown);
    // The raw text is already the new one although the memo is not: it is stored before the query
    // runs.
    EXPECT_EQ(m_dialog->sMensagemTecnica, QStringLiteral("ORA-01403: no data found"));
    EXPECT_EQ(m_dialog->memoText(), before);
    EXPECT_TRUE(m_database->dataSets().isEmpty()) << "the message query is released";
}

TEST_F(ErroTest, AsTheExceptionEventItTakesEveryUnhandledErrorButSilentAborts)
{
    m_app->setExceptionEvent([this](QObject *sender, std::exception_ptr error) { m_dialog->Translate(sender, error); });
    QToolButton button;
    // The button is bound once and calls whatever this holds at the time of the click, so each
    // step only replaces the action.
    std::function<void()> action;
    korax::ui::bindClick(&button, [&](QObject *) { action(); });

    action = [] { korax::ui::abortSilently(); };
    button.click();
    // A silent abort must end without asking the server for wording and without a message box.
    EXPECT_TRUE(statementsRun().isEmpty());
    EXPECT_TRUE(m_boxes.empty());

    action = [] { throw std::runtime_error("ORA-00001: unique constraint violated"); };
    // Key_Enter is the keypad key, which has to close the dialog just as Key_Return does.
    whenModal(QStringLiteral("F_Erro"), [this] { QTest::keyClick(m_dialog->Memo1(), Qt::Key_Enter); });
    button.click();
    EXPECT_EQ(m_dialog->memoText(), QStringLiteral("Registro já cadastrado: a chave informada já existe."));
    EXPECT_TRUE(m_boxes.empty());

    // The server gone: the framework's plain box tells the failure, once.
    m_connection->fail(QStringLiteral("mensagem_erro"), QStringLiteral("ORA-03113: end-of-file on communication channel"));
    // The same action throws again, but now the dialog's own query fails inside the handler. The
    // box shows that second error, with a full stop added to its text.
    button.click();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("ORA-03113: end-of-file on communication channel."));
    EXPECT_EQ(m_boxes[0].icon, korax::ui::MessageIcon::Critical);

    // An error while the dialog is up goes to the plain box, not to a dialog over itself.
    m_connection->succeed();
    m_boxes.clear();
    action = [] { throw std::runtime_error("ORA-01722: invalid number"); };
    // This runs while the dialog is modal, so the inner click throws while Translate is still
    // handling the first error.
    whenModal(QStringLiteral("F_Erro"), [&] {
        QToolButton inner;
        korax::ui::bindClick(&inner, [](QObject *) { throw std::runtime_error("segunda falha"); });
        inner.click();
        QTest::keyClick(m_dialog->Memo1(), Qt::Key_Return);
    });
    button.click();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("segunda falha."));
    // Still the first error: the inner one did not pass through the dialog and overwrite its text.
    EXPECT_EQ(m_dialog->sMensagemTecnica, QStringLiteral("ORA-01722: invalid number"));
    EXPECT_TRUE(unexpectedModals().isEmpty());
}

TEST_F(ErroTest, AccountingErrorsShowTheRecordedInconsistenciesThenClearThem)
{
    // An ordinary error first fills memo and raw text, so it can be seen that the accounting path
    // leaves both alone.
    translateAndPressEnter("ORA-00942: table or view does not exist");
    const QString memoBefore = m_dialog->memoText();
    const QString rawBefore = m_dialog->sMensagemTecnica;
    const QString longText = QString(300, QLatin1Char('d'));
    // The documents belong to companies 2 and 3 while the session is in company 1, yet both must
    // be listed.
    postDocument(2, 11, QStringLiteral("NF-e Saída"), QStringLiteral("1001"), QStringLiteral("Conta não cadastrada"));
    postDocument(3, 12, QStringLiteral("CT-e"), QStringLiteral("1002"), longText);
    m_connection->forget();

    // Minus one means that the action never ran, which differs from a list that opened empty.
    int listed = -1;
    QString footer;
    whenModal(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [&] {
        listed = F_ProcessarContabilizacaoInconsistencia->cxGrid1->dataModel()->rowCount();
        footer = F_ProcessarContabilizacaoInconsistencia->cxGrid1->footerText(0);
        QTest::keyClick(F_ProcessarContabilizacaoInconsistencia->cxGrid1, Qt::Key_Escape);
    });
    m_dialog->Translate(nullptr, errorWith(kAccountingError.toStdString()));

    EXPECT_EQ(listed, 2);
    EXPECT_EQ(footer, QStringLiteral("Total:2"));
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->memoText(), memoBefore);
    EXPECT_EQ(m_dialog->sMensagemTecnica, rawBefore);
    const QStringList run = statementsRun();
    ASSERT_FALSE(run.isEmpty());
    // Recording has to come first, as the list reads the recorded rows, and clearing last, once
    // the list is closed.
    EXPECT_EQ(run.first(), kRecord);
    EXPECT_EQ(run.last(), kClear);
    EXPECT_EQ(recordedRows(), 0);
    // Released once control is back in the event loop.
    ASSERT_FALSE(F_ProcessarContabilizacaoInconsistencia.isNull());
    // Translate only schedules the window's deletion. Handling the deferred deletions here carries
    // it out, and the guarded pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(F_ProcessarContabilizacaoInconsistencia.isNull());
    EXPECT_TRUE(unexpectedModals().isEmpty()) << unexpectedModals().join(',').toStdString();
}

TEST_F(ErroTest, AnAccountingErrorWithNothingRecordedShowsNothingAndStillClears)
{
    // No action is registered, so a window that did open would be closed by the fixture and named
    // in unexpectedModals().
    m_dialog->Translate(nullptr, errorWith(kAccountingError.toStdString()));
    const QStringList run = statementsRun();
    EXPECT_EQ(run.first(), kRecord);
    EXPECT_EQ(run.last(), kClear);
    EXPECT_TRUE(unexpectedModals().isEmpty());
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(ErroTest, TheAccountingBranchsFailureRules)
{
    // A piece of SQL that picks out the list's query, leaving the recording and clearing
    // statements to run.
    const QString listQuery = QStringLiteral("substr(i.descricao_erro");
    // Failed recording leaves no rows because none were written, and clearing is then not
    // attempted. In the later failures clearing still runs: the rows are gone unless clearing
    // itself fails. When both the company query and clearing fail, the error from clearing is the
    // one that comes out.
    const struct
    {
        const char *name;
        std::vector<std::pair<QString, QString>> failing;
        std::string error;
        bool rowsLeft;  // recorded rows are still there (the clearing did not run through)
        bool listMade;  // the list window came to be
    } cases[] = {
        {"recording fails", {{QStringLiteral("grava_inconsistencia"), QStringLiteral("ORA-06550: grava")}},
         "ORA-06550: grava", false, false},
        {"the list's query fails", {{listQuery, QStringLiteral("ORA-00942: lista")}}, "ORA-00942: lista", false, false},
        {"the company fails in FormCreate", {{QStringLiteral("Get_Empresa"), QStringLiteral("ORA-04068: empresa")}},
         "ORA-04068: empresa", false, false},
        {"clearing fails", {{QStringLiteral("zera_inconsistencia"), QStringLiteral("ORA-06550: zera")}},
         "ORA-06550: zera", true, true},
        {"clearing's failure wins",
         {{QStringLiteral("Get_Empresa"), QStringLiteral("ORA-04068: empresa")},
          {QStringLiteral("zera_inconsistencia"), QStringLiteral("ORA-06550: zera")}},
         "ORA-06550: zera", true, false},
    };
    for (const auto &c : cases) {
        // The cases where clearing fails leave rows behind, so each case begins by emptying the
        // table.
        execute(kClear);
        postDocument(1, 21, QStringLiteral("NF-e Saída"), QStringLiteral("2001"), QStringLiteral("Sem conta"));
        // Set to null so that a non-null pointer afterwards can only come from a window made in
        // this case.
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        m_connection->forget();
        for (const auto &[fragment, message] : c.failing)
            m_connection->fail(fragment, message);
        // Registered in every case, though some never open the list; an action left over is
        // replaced in the next round.
        whenModal(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [] {
            F_ProcessarContabilizacaoInconsistencia->B_Sair->click();
        });

        EXPECT_EQ(failureOf([&] { m_dialog->Translate(nullptr, errorWith(kAccountingError.toStdString())); }), c.error)
            << c.name;
        // Ends the scripted failures before the next round, whose first statement is the clearing
        // itself.
        m_connection->succeed();
        // Failing statements are noted too, so this tells whether clearing was attempted, not
        // whether it worked.
        EXPECT_EQ(m_connection->statements().contains(kClear), c.error != "ORA-06550: grava") << c.name;
        EXPECT_EQ(recordedRows() > 0, c.rowsLeft) << c.name;
        EXPECT_EQ(!F_ProcessarContabilizacaoInconsistencia.isNull(), c.listMade) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(F_ProcessarContabilizacaoInconsistencia.isNull()) << c.name << ": released";
        EXPECT_FALSE(m_dialog->isVisible()) << c.name;
    }
    // Nothing recorded is left waiting in the session.
    execute(kClear);
    // An entry here would mean that a window came up in a case that should have shown none, or
    // that another one appeared beside the list.
    EXPECT_TRUE(unexpectedModals().isEmpty()) << unexpectedModals().join(',').toStdString();
}
