#include "korax/db/dberror.h"

namespace korax::db {

DbError::DbError(const std::string &message, int serverCode, long long offset)
    : std::runtime_error(message), m_serverCode(serverCode), m_offset(offset)
{
}

DbError::DbError(const QString &message, int serverCode, long long offset)
    : std::runtime_error(message.toStdString()), m_serverCode(serverCode), m_offset(offset)
{
}

// Out of line so the class has one home for its vtable and typeinfo.
DbError::~DbError() = default;

} // namespace korax::db
