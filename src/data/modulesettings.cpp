#include "modulesettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>

namespace korax::data {
namespace {

struct Entry
{
    const char *environmentName;
    const char *fileKey;
    QString ModuleSettings::*member;
    bool secret;
};

const Entry kEntries[] = {
    {"KORAX_SERVER_NAME", "Connection/ServerName", &ModuleSettings::serverName, false},
    {"KORAX_USER_NAME", "Connection/UserName", &ModuleSettings::userName, false},
    {"KORAX_PASSWORD", "Connection/Password", &ModuleSettings::password, true},
    {"KORAX_ROLE_PASSWORD", "Connection/RolePassword", &ModuleSettings::rolePassword, true},
};

void readFile(const QString &iniPath, ModuleSettings &settings)
{
    const QFileInfo info(iniPath);
    if (!info.exists())
        return;
    // Whoever can write the folder can put another file in its place: another
    // server, another user.
    const QFileInfo folder(info.absolutePath());
    if (folder.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther))
        throw SettingsError(QStringLiteral("The settings file %1 is in a folder other users can "
                                           "change; keep it in a folder only its owner can write "
                                           "(chmod go-w %2)")
                                .arg(iniPath, folder.absoluteFilePath()).toStdString());
    QSettings file(iniPath, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        throw SettingsError(QStringLiteral("The settings file %1 cannot be read")
                                .arg(iniPath).toStdString());
    bool holdsSecret = false;
    for (const Entry &entry : kEntries) {
        const QString key = QString::fromLatin1(entry.fileKey);
        if (!file.contains(key))
            continue;
        settings.*entry.member = file.value(key).toString();
        holdsSecret = holdsSecret || entry.secret;
    }
    // Like ssh with its keys: a password others can read is no longer a secret.
    const QFileDevice::Permissions open = QFileDevice::ReadGroup | QFileDevice::ReadOther
                                          | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (holdsSecret && (info.permissions() & open))
        throw SettingsError(QStringLiteral("The settings file %1 holds passwords and can be read or "
                                           "changed by other users; make it private to its owner "
                                           "(chmod 600)")
                                .arg(iniPath).toStdString());
}

} // namespace

ModuleSettings ModuleSettings::load(const QString &iniPath, const QProcessEnvironment &environment)
{
    ModuleSettings settings;
    readFile(iniPath, settings);
    for (const Entry &entry : kEntries) {
        const QString name = QString::fromLatin1(entry.environmentName);
        if (environment.contains(name))
            settings.*entry.member = environment.value(name);
    }
    return settings;
}

ModuleSettings ModuleSettings::load()
{
    return load(defaultIniPath(), QProcessEnvironment::systemEnvironment());
}

QString ModuleSettings::defaultIniPath()
{
    Dl_info info{};
    const auto self = reinterpret_cast<void *>(&ModuleSettings::defaultIniPath);
    if (dladdr(self, &info) == 0 || !info.dli_fname)
        return QString();
    const QFileInfo library(QString::fromLocal8Bit(info.dli_fname));
    return library.absoluteDir().filePath(QString::fromLatin1(FileName));
}

} // namespace korax::data
