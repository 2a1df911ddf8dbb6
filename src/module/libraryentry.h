#pragma once

#include <exception>

namespace korax::module {

class Module;

// The module as the library's load left it. Throws when start-up failed (with its reason)
// or the library is being unloaded.
Module &loadedModule();

// Shows a failure of an entry point through the module's exception event, or the plain
// error box before there is one. Never throws: nothing may unwind into the host.
void reportToHost(const std::exception_ptr &error) noexcept;

} // namespace korax::module
