#pragma once

#include "korax/db/export.h"

#include <QString>
#include <stdexcept>
#include <string>

namespace korax::db {

// A failure of the access layer or of the server. For server errors what() is the
// server's text unchanged ("ORA-00942: table or view does not exist") and
// serverCode() its ORA number; layer errors have code 0. An error about the
// statement's text tells where reading it stopped: offset() is a byte offset in
// the text, -1 when the error is not about the text.
class KORAX_DB_EXPORT DbError : public std::runtime_error
{
public:
    explicit DbError(const std::string &message, int serverCode = 0, long long offset = -1);
    explicit DbError(const QString &message, int serverCode = 0, long long offset = -1);
    ~DbError() override;

    int serverCode() const { return m_serverCode; }
    long long offset() const { return m_offset; }
    QString message() const { return QString::fromStdString(what()); }

private:
    int m_serverCode;
    long long m_offset;
};

} // namespace korax::db
