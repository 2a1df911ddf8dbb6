#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace korax::ui {
class Application;
}

namespace korax::module {

// The module's single instances, in creation order. Start-up creates them in that order,
// owned by the application object; LibExit releases them in the same order.
class SharedInstances
{
public:
    struct Instance
    {
        QString name;
        std::function<void(ui::Application &)> create;
        // Empties the module-wide reference, then destroys what it held; nothing when empty.
        std::function<void()> release;
    };

    void add(Instance instance) { m_instances.push_back(std::move(instance)); }
    QStringList names() const;

    // Stops at the first failure; what was created stays until releaseAll().
    void createAll(ui::Application &application);
    // Every instance is released even when one of them fails; the first failure is
    // rethrown afterwards.
    void releaseAll();

private:
    std::vector<Instance> m_instances;
};

// An instance held in a module-wide reference: `create` makes it (owned by the application
// object), release takes the reference, sets it to empty, then deletes the instance.
template<typename T, typename Create>
SharedInstances::Instance sharedInstance(const QString &name, T *&reference, Create create)
{
    return {name,
            [&reference, create](ui::Application &application) { reference = create(application); },
            [&reference] { delete std::exchange(reference, nullptr); }};
}

} // namespace korax::module
