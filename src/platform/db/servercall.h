#pragma once

#include "korax/db/dberror.h"

#include <korax/server/error.h>

#include <exception>
#include <utility>

namespace korax::db {

// Runs a call into the server and turns its failures into DbError with the
// server's text unchanged.
template<typename Call>
auto serverCall(Call &&call) -> decltype(call())
{
    try {
        return std::forward<Call>(call)();
    } catch (const server::Error &error) {
        throw DbError(std::string(error.what()), error.code(), error.offset());
    } catch (const DbError &) {
        throw;
    } catch (const std::exception &error) {
        throw DbError(std::string(error.what()));
    }
}

} // namespace korax::db
