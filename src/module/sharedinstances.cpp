/*
 * Walks the instance list front to back both to create and to release, so the order of the add()
 * calls decides both orders.
 */
#include "sharedinstances.h"

#include <exception>

namespace korax::module {

QStringList SharedInstances::names() const
{
    QStringList result;
    for (const Instance &instance : m_instances)
        result.append(instance.name);
    return result;
}

void SharedInstances::createAll(ui::Application &application)
{
    for (const Instance &instance : m_instances)
        instance.create(application);
}

void SharedInstances::releaseAll()
{
    std::exception_ptr firstFailure;
    for (const Instance &instance : m_instances) {
        try {
            instance.release();
        } catch (...) {
            // Later failures are dropped: if the second and fourth instance fail, the caller gets
            // the second one's exception.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

} // namespace korax::module
