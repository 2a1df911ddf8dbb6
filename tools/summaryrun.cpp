#include "summaryrun.h"

#include "summaryoptions.h"

#include "InventorySummary.h"
#include "U_Datamodule_Library.h"
#include "formatting.h"
#include "hostfolder.h"
#include "modulesettings.h"
#include "officeerror.h"
#include "queryworkbook.h"

#include "korax/db/database.h"

#include <QScopeGuard>

#include <memory>

void writeInventorySummary(const SummaryOptions &options)
{
    korax::data::ModuleSettings settings;
    settings.serverName = options.serverName;
    settings.userName = options.user;
    settings.password = options.password;
    settings.rolePassword = options.rolePassword;

    const std::unique_ptr<TDataModule_Library> dataModule = std::make_unique<TDataModule_Library>(
        nullptr, settings, korax::runtime::exeDir());
    DataModule_Library = dataModule.get();
    const auto release = qScopeGuard([] { DataModule_Library = nullptr; });

    InventorySummary summary;
    summary.setListLabels(options.labels);
    const auto disconnect = qScopeGuard([&] {
        summary.close();
        dataModule->Database1()->close();
    });
    // As when the user leaves the inventory edit: this logs in and looks the inventory up.
    if (!summary.lookUp(options.inventory))
        throw SummaryError("inventory " + korax::format::floatToString(options.inventory).toStdString()
                           + " does not exist");
    summary.open(options.inventory);
    if (!options.pdfFile.isEmpty())
        summary.writePdf(options.pdfFile);
    if (!options.xlsxFile.isEmpty()) {
        // The same rows and cells as the export of a report window, without its questions.
        if (!options.pdfFile.isEmpty())
            summary.open(options.inventory); // from the first row again

        try {
            writeQueryWorkbook(summary.Q_Relatorio, options.xlsxFile);
        } catch (const korax::office::OfficeError &error) {
            // The office layer's messages are whole sentences that name the file.
            throw SummaryError(error.what());
        } catch (const std::exception &error) {
            throw SummaryError("cannot write " + options.xlsxFile.toStdString() + ": " + error.what());
        }
    }
}
