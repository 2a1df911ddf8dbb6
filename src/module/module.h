#pragma once

#include "moduleparts.h"
#include "sharedinstances.h"

#include "korax/db/handletable.h"

#include <QStringList>

namespace korax::ui {
class Application;
}

namespace korax::module {

// The module's life between load and LibExit, as the three entry points drive it.
class Module
{
public:
    enum class State { Starting, Loaded, Synchronised, Released };

    Module(ui::Application &application, SharedInstances instances, ModuleParts parts);

    // Creates the shared instances in their order and sets the short date format.
    // Touches no database.
    void load();
    // Takes over the host's connection `handle` and the parameters the host left in the
    // session table, and applies their language. Stops at the first failure; the steps
    // done stay done.
    void dbSync(db::ConnectionHandle handle);
    void openInventorySummary(bool modal);
    // Releases the shared instances; a second call does nothing.
    void libExit();

    State state() const { return m_state; }
    const SharedInstances &sharedInstances() const { return m_instances; }

private:
    void checkUsable() const;

    ui::Application &m_application;
    SharedInstances m_instances;
    ModuleParts m_parts;
    State m_state = State::Starting;
};

// "LANGUAGE" of a connection parameter list; 1 when missing, empty or not a number.
int languageOf(const QStringList &params);

} // namespace korax::module
