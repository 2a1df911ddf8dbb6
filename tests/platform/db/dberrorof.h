#pragma once

#include <korax/db/dberror.h>

#include <functional>
#include <string>

// The access layer's error text of an action, or "(no error)" when it runs.
inline std::string errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const korax::db::DbError &error) {
        return error.what();
    }
    return "(no error)";
}
