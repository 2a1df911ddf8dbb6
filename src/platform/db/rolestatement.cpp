#include "korax/db/rolestatement.h"

#include "korax/db/dberror.h"

namespace korax::db {

QString enableRoleStatement(const QString &role, const QString &password)
{
    if (password.isEmpty())
        throw DbError(QStringLiteral("No password is configured for the role %1").arg(role));
    for (const QChar c : password) {
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            throw DbError(QStringLiteral("The configured password of the role %1 holds a "
                                             "double quote or a control character, which the "
                                             "server cannot take")
                                  .arg(role));
    }
    return QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(role, password);
}

} // namespace korax::db
