#include "korax/db/sqlparamparser.h"

#include <korax/server/error.h>
#include <korax/server/statement.h>

namespace korax::db {

// The server's own reader, so the layer and the server never disagree on a name.
QStringList parseParamNames(const QString &sql)
{
    QStringList names;
    try {
        for (const std::string &name : server::parameterNames(sql.toStdString()))
            names.append(QString::fromStdString(name));
    } catch (const server::Error &) {
        // Text that is not SQL has no parameters; preparing it reports why.
        names.clear();
    }
    return names;
}

} // namespace korax::db
