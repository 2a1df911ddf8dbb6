#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <stdexcept>

namespace korax::data {

// A settings file that cannot be used; what() says which file and why.
class SettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What the module needs to log in by itself and to enable its role. None of these has a
// built-in value: each comes from the environment (KORAX_SERVER_NAME, KORAX_USER_NAME,
// KORAX_PASSWORD, KORAX_ROLE_PASSWORD) or, failing that, from the settings file
// "korax_inventario.ini" beside the module library:
//
//   [Connection]
//   ServerName=/srv/korax/data
//   UserName=plant
//   Password=...
//   RolePassword=...
//
// A file that holds a password must be readable by its owner only, and no file is
// read from a folder that others can write.
struct ModuleSettings
{
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    static constexpr const char *FileName = "korax_inventario.ini";

    // A missing file is no error; an unreadable or too open one, or one in a folder
    // others can write, is a SettingsError.
    static ModuleSettings load(const QString &iniPath, const QProcessEnvironment &environment);
    // The file beside the library this code was linked into, and the process environment.
    static ModuleSettings load();
    static QString defaultIniPath();
};

} // namespace korax::data
