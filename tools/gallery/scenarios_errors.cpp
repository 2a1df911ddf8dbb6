/*
 * Drives the module's error handling with SQL statements and prints what its error windows hold
 * afterwards. Two scenarios run their statement inside a button click, so the exception reaches
 * the module's own handler, and then read the result from a global window. The third calls the SQL
 * directly, deals with the expected exception itself and prints the list to a PDF file.
 */
#include "scenarios.h"

#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "usageerror.h"

#include "clickbinding.h"
#include "datagrid.h"
#include "datasetmodel.h"

#include "korax/db/query.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QToolButton>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
const QString kMissingTable = QStringLiteral("select * from korax.tabela_que_nao_existe");
const QString kPostPending =
    QStringLiteral("BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.contabiliza_pendentes; END;");

// The first word decides the call: "  SELECT 1" is opened as a query, while a BEGIN block, or a
// statement that starts with WITH, goes to execSQL.
void runOnModule(const QString &sql)
{
    korax::db::Query query;
    query.setDatabaseName(kDataBase);
    query.setSqlText(sql);
    if (sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
        query.open();
    else
        query.execSQL();
}

// Runs `action` as the click handler of a button, as a window of the module would, so that
// what it throws takes the module's road for unhandled errors. True when it finished.
bool clickHandler(const std::function<void()> &action)
{
    // Set only after the action returns, so an exception leaves it false. click() emits its signal
    // synchronously, which keeps the captured references valid while the handler runs.
    bool finished = false;
    QToolButton button;
    korax::ui::bindClick(&button, [&](QObject *) {
        action();
        finished = true;
    });
    button.click();
    return finished;
}

// Carries out the pending deleteLater calls of all objects at once, without a turn of the event
// loop.
void releaseDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int error(ScenarioContext &context)
{
    const QString statement = context.arguments.value(QStringLiteral("--statement"), kMissingTable);
    context.arguments.checkAllUsed();
    // False means that the action threw, so the texts are then read from the dialog.
    if (clickHandler([&] { runOnModule(statement); })) {
        context.out << "(no error)\n";
        return 0;
    }
    if (!F_Erro)
        throw std::runtime_error("The exception dialog (F_Erro) has not been created");
    // What the dialog showed, then the raw text it kept.
    context.out << F_Erro->memoText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    context.out << F_Erro->sMensagemTecnica << '\n';
    return 0;
}

int accountingError(ScenarioContext &context)
{
    context.arguments.checkAllUsed();
    const bool finished = clickHandler([] { runOnModule(kPostPending); });
    // The list window goes at the next turn of the event loop: read it first.
    QString listed;
    if (F_ProcessarContabilizacaoInconsistencia)
        listed = F_ProcessarContabilizacaoInconsistencia->cxGrid1->footerText(0);
    // The footer text is already copied into listed, so the window can be destroyed before
    // anything is printed.
    releaseDeferred();
    if (finished)
        context.out << "(no error: no document waits for posting)\n";
    else
        context.out << (listed.isEmpty() ? QStringLiteral("(no inconsistency listed)") : listed) << '\n';
    return 0;
}

int inconsistencies(ScenarioContext &context)
{
    const QString file = context.arguments.value(QStringLiteral("--pdf"));
    context.arguments.checkAllUsed();
    if (file.isEmpty())
        throw UsageError("inconsistencies needs --pdf FILE");
    // Only an error whose text contains CTB_ONLINE is swallowed. Another one, such as a lost
    // connection, is rethrown before anything is recorded. If the posting succeeds, the steps
    // below run all the same.
    try {
        runOnModule(kPostPending);
    } catch (const std::exception &posting) {
        // The posting fails by design; its findings wait to be recorded.
        if (!QByteArray(posting.what()).contains("CTB_ONLINE"))
            throw;
    }
    runOnModule(QStringLiteral("BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    int rows = 0;
    try {
        // The list is owned by this block, so it is destroyed before zera_inconsistencia runs,
        // both on success and when an exception unwinds to the handler below.
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> list(createProcessarContabilizacaoInconsistencia());
        // Fetching comes first so that the row count covers rows not loaded yet.
        list->cxGrid1->dataModel()->fetchAll();
        rows = list->cxGrid1->dataModel()->rowCount();
        list->ImprimeArquivoPDF(file);
    } catch (...) {
        // An exception from this call would replace the one being handled.
        runOnModule(QStringLiteral("BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"));
        throw;
    }
    runOnModule(QStringLiteral("BEGIN KORAX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"));
    context.out << QFileInfo(file).absoluteFilePath() << '\n' << rows << " inconsistencies\n";
    return 0;
}

} // namespace

// The entries are filled by position, so their values must keep the field order of Scenario: name,
// synopsis, description, run.
ScenarioList errorScenarios()
{
    return {
        {QStringLiteral("error"), QStringLiteral("[--statement SQL]"),
         QStringLiteral("runs the statement (by default one on a table that does not exist) from a button; "
                        "its error shows in the exception dialog; prints the message shown and the raw one"),
         error},
        {QStringLiteral("accounting-error"), QString(),
         QStringLiteral("posts the documents waiting for online accounting from a button; the failure "
                        "shows the inconsistency list; prints its count"),
         accountingError},
        {QStringLiteral("inconsistencies"), QStringLiteral("--pdf FILE"),
         QStringLiteral("records the inconsistencies of the waiting postings and prints their list to FILE, "
                        "with no window"),
         inconsistencies},
    };
}
