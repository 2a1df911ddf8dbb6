#include "libraryentry.h"

#include "module.h"
#include "moduleparts.h"
#include "sharedinstances.h"

#include "application.h"
#include "abort.h"
#include "guard.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

namespace korax::module {
namespace {

struct Library
{
    std::unique_ptr<ui::Application> application;
    std::unique_ptr<Module> module;
    QString startupError;
};

Library *g_library = nullptr;
// Set by exit() before the libraries' destructors run; dlclose sets it only afterwards.
bool g_processExiting = false;

void markProcessExiting()
{
    g_processExiting = true;
}

// Runs when the library is loaded, after the platform's own initialisation. The host has
// normally created its QApplication already; the application object rides on it.
__attribute__((constructor)) void loadLibrary()
{
    std::atexit(markProcessExiting);
    g_library = new Library;
    try {
        g_library->application = std::make_unique<ui::Application>();
        SharedInstances instances;
        ModuleParts parts;
        joinModuleParts(instances, parts);
        g_library->module = std::make_unique<Module>(*g_library->application, std::move(instances),
                                                     std::move(parts));
        g_library->module->load();
    } catch (...) {
        // No box from inside the loader: the first entry point reports it.
        g_library->startupError = ui::exceptionMessage(std::current_exception());
    }
}

__attribute__((destructor)) void unloadLibrary()
{
    Library *library = std::exchange(g_library, nullptr);
    if (!library)
        return;
    const bool ownsQt = library->application && library->application->ownsQApplication();
    // At process exit, or once the host's QApplication is gone, widgets can no longer be
    // destroyed safely; the process is ending anyway.
    if (g_processExiting || (!QCoreApplication::instance() && !ownsQt))
        return;
    try {
        // A host that skipped LibExit: release as LibExit would have.
        if (library->module)
            library->module->libExit();
    } catch (...) {
    }
    // Nothing released later may run code of this library once it is unmapped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    library->module.reset();
    library->application.reset();
    delete library;
}

} // namespace

Module &loadedModule()
{
    if (!g_library || !g_library->module)
        throw std::runtime_error(g_library && !g_library->startupError.isEmpty()
                                     ? ("The module could not start: " + g_library->startupError).toStdString()
                                     : std::string("The module is not loaded"));
    if (!g_library->startupError.isEmpty())
        throw std::runtime_error(("The module could not start: " + g_library->startupError).toStdString());
    return *g_library->module;
}

void reportToHost(const std::exception_ptr &error) noexcept
{
    // What leaves an entry point is the host's to show, not an error of a module window's
    // handler: the platform's plain box, never the exception dialog.
    if (QCoreApplication::instance()) {
        try {
            try {
                std::rethrow_exception(error);
            } catch (const ui::Abort &) {
                return;
            } catch (...) {
            }
            ui::Application::showPlainError(error);
        } catch (...) {
        }
        return;
    }
    std::fprintf(stderr, "korax_inventario: %s\n", ui::exceptionMessage(error).toLocal8Bit().constData());
}

} // namespace korax::module
