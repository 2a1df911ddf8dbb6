#pragma once

#include "korax/server/value.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korax::server {

// One accounting inconsistency of a failed online posting.
struct Inconsistency
{
    std::int64_t company = 0;
    double date = 0;
    std::int64_t key = 0;
    std::string kind;      // ESPECIE
    std::string document;  // DOCUMENTO
    std::string description;
};

// What a server session remembers between statements.
struct SessionState
{
    std::optional<std::int64_t> company;          // KORAX.PKG_KORAX.SET_EMPRESA
    std::string nlsDateFormat = "DD-MON-RR";      // Oracle's default until SET_NLS_PARAMETERS
    std::string nlsNumericCharacters = ".,";
    // NLS_SORT: how ORDER BY sorts text (BINARY by code point, WEST_EUROPEAN as the
    // plant's Portuguese sessions); comparisons stay binary (NLS_COMP BINARY).
    std::string nlsSort = "BINARY";
    std::set<std::string> enabledRoles;           // upper case
    // Inconsistencies of the last failed online posting, kept outside the
    // transaction (a failed posting rolls its own work back but its findings stay)
    // until grava_inconsistencia writes them into the session's table.
    std::vector<Inconsistency> pendingInconsistencies;
};

} // namespace korax::server
