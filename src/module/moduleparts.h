#pragma once

#include <functional>

namespace korax::ui {
class Application;
}

namespace korax::module {

class SharedInstances;

// The pieces of the module the entry points hand over to. Each is empty until the unit
// that provides it joins in joinModuleParts().
struct ModuleParts
{
    // Makes the exception dialog's handler the application-wide exception event.
    std::function<void(ui::Application &)> installExceptionEvent;
    // Opens the inventory summary report window; modal: returns when it has closed.
    std::function<void(bool modal)> openInventorySummary;
};

// The module as built so far: its shared instances in creation order and its parts.
void joinModuleParts(SharedInstances &instances, ModuleParts &parts);

} // namespace korax::module
