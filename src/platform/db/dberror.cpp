#include "korax/db/dberror.h"

namespace korax::db {

DbError::DbError(const std::string &message, int serverCode)
    : std::runtime_error(message), m_serverCode(serverCode)
{
}

DbError::DbError(const QString &message, int serverCode)
    : std::runtime_error(message.toStdString()), m_serverCode(serverCode)
{
}

// Out of line so the class has one home for its vtable and typeinfo.
DbError::~DbError() = default;

} // namespace korax::db
