#include "moduleparts.h"

#include "sharedinstances.h"

#include "U_Datamodule_Library.h"
#include "application.h"

namespace korax::module {

void joinModuleParts(SharedInstances &instances, ModuleParts &parts)
{
    // Creation order: F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
    // F_PesquisaGlobal5Report and F_Erro come first, each as it is built, then the data
    // module. The exception dialog also sets parts.installExceptionEvent, and the inventory
    // summary window parts.openInventorySummary.
    instances.add(sharedInstance(QStringLiteral("DataModule_Library"), DataModule_Library,
                                 [](ui::Application &application) {
                                     return new TDataModule_Library(application.owner());
                                 }));
    (void)parts;
}

} // namespace korax::module
