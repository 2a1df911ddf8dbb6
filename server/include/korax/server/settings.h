#pragma once

#include "korax/server/export.h"

#include <string>

namespace korax::server {

// A server's settings, on either engine (see address.h), changed by its owner: on
// PostgreSQL the URL's user is the one who ran initServer.

// The server clock (SYSDATE) runs this many days ahead of the machine's clock
// (negative: behind). Read by every session at each statement.
KORAX_SERVER_EXPORT void setClockOffsetDays(const std::string &address, double days);
KORAX_SERVER_EXPORT double clockOffsetDays(const std::string &address);

// When set, the plant's tables are reachable only by sessions that enabled the
// role KORAX_USER (as grants to the role work in Oracle); otherwise, the default,
// every logged-in user reaches them. Read by each session at log-in (the embedded
// server) or at each statement (PostgreSQL).
KORAX_SERVER_EXPORT void setRoleRequired(const std::string &address, bool required);
KORAX_SERVER_EXPORT bool roleRequired(const std::string &address);

// Date-time helpers for the server's day counts (30/12/1899 = 0, time as fraction).
KORAX_SERVER_EXPORT double dayCount(int year, int month, int day, int hour = 0, int minute = 0,
                                    int second = 0);
// "dd/mm/yyyy hh:mm:ss", or "dd/mm/yyyy" when the time is midnight.
KORAX_SERVER_EXPORT std::string formatDayCount(double dayCount);

} // namespace korax::server
