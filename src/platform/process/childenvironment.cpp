#include "childenvironment.h"

#include <QStringList>

namespace korax::process {

bool isSecretVariable(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("PGPASSWORD"))
        return true;
    if (!upper.startsWith(QLatin1String("KORAX_")))
        return false;
    for (const QLatin1String word : {QLatin1String("PASSWORD"), QLatin1String("SECRET"), QLatin1String("TOKEN")})
        if (upper.contains(word))
            return true;
    return false;
}

QProcessEnvironment childEnvironment(const QProcessEnvironment &from)
{
    QProcessEnvironment child = from;
    for (const QString &name : from.keys())
        if (isSecretVariable(name))
            child.remove(name);
    return child;
}

} // namespace korax::process
