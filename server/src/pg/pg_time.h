#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korax::server::pg {

// The server's day counts (30/12/1899 = 0, time as fraction) as PostgreSQL timestamp text
// ("2026-06-15 07:00:00", to the whole second as Oracle's DATE keeps it) and back (reading
// a fraction of a second to the microsecond).
std::string timestampText(double dayCount);
// Reads "YYYY-MM-DD[ HH:MM:SS[.ffffff]]"; nullopt for anything else.
std::optional<double> dayCountOfTimestamp(std::string_view text);

} // namespace korax::server::pg
