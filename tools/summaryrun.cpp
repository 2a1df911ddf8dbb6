#include "summaryrun.h"

#include "queryworkbook.h"

#include "summaryoptions.h"

#include "U_Datamodule_Library.h"
#include "U_RSumarioInventarioFisico.h"
#include "application.h"
#include "formatting.h"
#include "modulesettings.h"

#include "korax/db/database.h"
#include "korax/db/query.h"

#include <QCheckBox>
#include <QLineEdit>

#include <memory>

void writeInventorySummary(const SummaryOptions &options)
{
    korax::data::ModuleSettings settings;
    settings.serverName = options.dataDir;
    settings.userName = options.user;
    settings.password = options.password;
    settings.rolePassword = options.rolePassword;

    korax::ui::Application *application = korax::ui::Application::instance();
    const std::unique_ptr<TDataModule_Library> dataModule = std::make_unique<TDataModule_Library>(
        application ? application->owner() : nullptr, settings, korax::ui::Application::exeDir());
    DataModule_Library = dataModule.get();
    struct Release
    {
        ~Release() { DataModule_Library = nullptr; }
    } release;

    const std::unique_ptr<TF_RSumarioInventarioFisico> window(
        TF_Print_Form5::create<TF_RSumarioInventarioFisico>());
    window->edtInventario()->setText(korax::format::floatToString(options.inventory));
    window->cbCaixas()->setChecked(options.labels);

    // As when the user leaves the edit: this logs in and looks the inventory up.
    window->edtInventarioExit(window->edtInventario());
    if (window->Q_Inventario->isEmpty())
        throw SummaryError("inventory " + window->edtInventario()->text().toStdString() + " does not exist");

    if (!options.pdfFile.isEmpty())
        window->ImprimeArquivoPDF(options.pdfFile);
    if (!options.xlsxFile.isEmpty()) {
        // The same rows and cells as the export of a report window, without its questions.
        window->AbreRelatorio();
        try {
            writeQueryWorkbook(*window->Q_Relatorio, options.xlsxFile);
        } catch (const std::exception &error) {
            throw SummaryError("cannot write " + options.xlsxFile.toStdString() + ": " + error.what());
        }
    }
    window->Q_Relatorio->close();
    window->Q_Caixas->close();
    dataModule->Database1()->close();
}
