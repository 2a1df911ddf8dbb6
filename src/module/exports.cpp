// The library's three entry points. Nothing unwinds into the host: a failure is shown
// through the module's error path and the call returns.

#include "hostcall.h"
#include "libraryentry.h"
#include "module.h"

#define KORAX_MODULE_EXPORT __attribute__((visibility("default")))

namespace {

template<typename Action>
void runForHost(Action action) noexcept
{
    try {
        action(korax::module::loadedModule());
    } catch (...) {
        korax::module::reportToHost(std::current_exception());
    }
}

} // namespace

extern "C" {

KORAX_MODULE_EXPORT KORAX_HOST_CALL void DBSync(std::uint32_t, std::uint32_t handle, std::uint32_t)
{
    runForHost([handle](korax::module::Module &module) { module.dbSync(handle); });
}

KORAX_MODULE_EXPORT KORAX_HOST_CALL void Ex_F_RSumarioInventarioFisico(std::uint32_t,
                                                                       std::uint32_t modal)
{
    runForHost([modal](korax::module::Module &module) {
        module.openInventorySummary(korax::module::modalFlag(modal));
    });
}

KORAX_MODULE_EXPORT KORAX_HOST_CALL void LibExit()
{
    runForHost([](korax::module::Module &module) { module.libExit(); });
}

} // extern "C"
