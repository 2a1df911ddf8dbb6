#pragma once

#include "korax/server/init.h"

namespace korax::server {

// initServer on a PostgreSQL server (options.server).
void initPgServer(const InitOptions &options);

} // namespace korax::server
