#include "korax/db/driver.h"

namespace korax::db {

// Out of line so each interface has one home for its vtable and typeinfo.
DriverStatement::~DriverStatement() = default;
DriverConnection::~DriverConnection() = default;
Driver::~Driver() = default;

} // namespace korax::db
