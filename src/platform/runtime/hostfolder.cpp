#include "hostfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace korax::runtime {

QString exeDir()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
}

} // namespace korax::runtime
