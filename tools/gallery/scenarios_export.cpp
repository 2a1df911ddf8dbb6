/*
 * Prepares the inventory summary window from the arguments, opens the export dialog on its query
 * and report, and prints the path of each file saved. The dialog is created inside
 * exportar_relatorio, so a timer started beforehand waits for it to appear and attaches to its
 * button.
 */
#include "scenarios.h"

#include "U_RSumarioInventarioFisico.h"
#include "U_RelatorioExportar.h"

#include "formatting.h"

#include <korax/db/query.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace {

// The export dialog on the inventory summary's query and report, as a report window of the module
// opens it through exportar_relatorio; prints every file the user writes with it.
int exportSummary(ScenarioContext &context)
{
    ScenarioArguments &arguments = context.arguments;
    // The fallback of -1 makes a missing option fail the same check below as a negative number.
    const int inventory = arguments.integer(QStringLiteral("--inventory"), -1);
    const bool labels = arguments.flag(QStringLiteral("--labels"));
    arguments.checkAllUsed();
    if (inventory < 0)
        throw std::runtime_error("export needs --inventory N");

    const std::unique_ptr<TF_RSumarioInventarioFisico> window(TF_Print_Form5::create<TF_RSumarioInventarioFisico>());
    window->edtInventario()->setText(korax::format::floatToString(inventory));
    window->cbCaixas()->setChecked(labels);
    // Setting the text from code moves no focus, so the exit handler is called by hand before
    // Q_Inventario is tested.
    window->edtInventarioExit(window->edtInventario());
    if (window->Q_Inventario->isEmpty())
        throw std::runtime_error("inventory " + std::to_string(inventory) + " does not exist");
    window->AbreRelatorio();

    // Each press of "&Salvar" that left a file at the dialog's path is reported.
    QStringList written;
    QTimer watch;
    // Becomes null when the dialog is deleted, so a later dialog is hooked even if it gets the
    // same address.
    QPointer<TF_RelatorioExportar> watched;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TF_RelatorioExportar *dialog = F_RelatorioExportar;
        if (!dialog || dialog == watched)
            return;
        watched = dialog;
        // Qt calls slots in connection order, so this one runs after the handlers connected to the
        // button earlier.
        QObject::connect(dialog->B_Localiza, &QToolButton::clicked, dialog, [&, dialog] {
            // Index 0 takes the path as typed; with another index "/tmp/a" becomes "/tmp/a.pdf".
            const QString path = dialog->caminho->text()
                                 + (dialog->cxComboFormaExportar->currentIndex() == 0 ? QString() : QStringLiteral(".pdf"));
            const QFileInfo file(path);
            // A file 59 seconds old counts as just written, one 60 seconds old as a leftover. A
            // second save to the same path is not printed again.
            if (file.isFile() && file.lastModified().secsTo(QDateTime::currentDateTime()) < 60 && !written.contains(path)) {
                written << path;
                context.out << QFileInfo(path).absoluteFilePath() << '\n';
                context.out.flush();
            }
        });
    });
    watch.start(50);
    window->exportar_relatorio(window->Q_Relatorio, &window->ppReport, 0);
    watch.stop();
    window->Q_Relatorio->close();
    return 0;
}

} // namespace

ScenarioList exportScenarios()
{
    return {{QStringLiteral("export"), QStringLiteral("--inventory N [--labels]"),
             QStringLiteral("the export dialog on the inventory summary's rows and report; prints each file "
                            "written"),
             exportSummary}};
}
