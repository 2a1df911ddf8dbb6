#include "moduleparts.h"

#include "sharedinstances.h"

#include "U_Datamodule_Library.h"
#include "application.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "U_Erro.h"
#include "U_RSumarioInventarioFisico.h"

namespace korax::module {
namespace {

// A dialog of the module: hidden until a caller opens it, owned by the application object.
template<typename Window>
Window *ownedWindow(ui::Application &application)
{
    auto *window = new Window();
    application.own(window);
    return window;
}

} // namespace

void joinModuleParts(SharedInstances &instances, ModuleParts &parts)
{
    // Creation order: F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
    // F_PesquisaGlobal5Report, F_Erro, then the data module. A unit joins here once it is
    // built (and linked in src/module/CMakeLists.txt). The exception dialog also sets
    // parts.installExceptionEvent, and the inventory summary window parts.openInventorySummary.
    instances.add(sharedInstance(QStringLiteral("F_PesquisaGlobal"), F_PesquisaGlobal,
                                 ownedWindow<TF_PesquisaGlobal>));
    instances.add(sharedInstance(QStringLiteral("F_PesquisaGlobal2"), F_PesquisaGlobal2,
                                 ownedWindow<TF_PesquisaGlobal2>));
    instances.add(sharedInstance(QStringLiteral("F_PesquisaGlobal5"), F_PesquisaGlobal5,
                                 ownedWindow<TF_PesquisaGlobal5>));
    instances.add(sharedInstance(QStringLiteral("F_PesquisaGlobal5Report"), F_PesquisaGlobal5Report,
                                 ownedWindow<TF_PesquisaGlobal5Report>));
    instances.add(sharedInstance(QStringLiteral("F_Erro"), F_Erro, ownedWindow<TF_Erro>));
    instances.add(sharedInstance(QStringLiteral("DataModule_Library"), DataModule_Library,
                                 [](ui::Application &application) {
                                     return new TDataModule_Library(application.owner());
                                 }));
    parts.installExceptionEvent = [](ui::Application &application) {
        application.setExceptionEvent([](QObject *sender, std::exception_ptr error) {
            if (!F_Erro)
                std::rethrow_exception(error); // released: the framework's plain box
            F_Erro->Translate(sender, error);
        });
    };
    // A lambda, so the window's launcher is not taken for the C export of the same name.
    parts.openInventorySummary = [](bool modal) { Ex_F_RSumarioInventarioFisico(modal); };
}

} // namespace korax::module
