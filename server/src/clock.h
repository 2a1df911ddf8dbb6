#pragma once

namespace korax::server {

// The machine's local date and time as a day count.
double localNowDayCount();

} // namespace korax::server
