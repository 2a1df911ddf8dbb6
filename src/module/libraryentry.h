#pragma once

#include <exception>

namespace korax::module {

class Module;

// The module as the library's load left it. Throws when start-up failed (with its reason)
// or the library is being unloaded.
Module &loadedModule();

// Shows a failure of an entry point in the platform's plain error box, as the host would
// show an exception that reached it (a silent abort shows nothing). Never throws: nothing
// may unwind into the host.
void reportToHost(const std::exception_ptr &error) noexcept;

} // namespace korax::module
