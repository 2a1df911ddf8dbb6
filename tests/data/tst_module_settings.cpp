/*
 * Checks how connection settings are put together from an ini file and a process environment, and
 * which file or folder permissions make loading fail. Tests write a file into a temporary folder
 * and pass the environment explicitly, so variables of the test process itself are not handed
 * over. A refusal is seen as exception text returned by failureOf, and the accepted cases compare
 * with "(no error)".
 */
#include "failure.h"
#include "modulesettings.h"

#include <QFile>

#include <functional>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using korax::data::ModuleSettings;

namespace {

using korax::test::failureOf;

// The test framework builds a new fixture for each test, so each one gets its own folder and
// permissions set on it do not carry over.
class ModuleSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Truncating lets a loop reuse one path without leftovers from a longer earlier file.
    // Permissions are set after closing, so they do not affect the write. The checks are EXPECTs
    // because an ASSERT cannot be used in a function that returns a value.
    QString writeIni(const QByteArray &content, QFileDevice::Permissions permissions)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(ModuleSettings::FileName));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_TRUE(file.setPermissions(permissions));
        return path;
    }

    QTemporaryDir m_dir;
};

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

TEST_F(ModuleSettingsTest, NothingConfiguredGivesNoValues)
{
    // The file is never created and the environment is empty: a missing file is no error and
    // leaves all four values empty.
    const ModuleSettings settings = ModuleSettings::load(m_dir.filePath(QStringLiteral("absent.ini")),
                                                         QProcessEnvironment());
    EXPECT_TRUE(settings.serverName.isEmpty());
    EXPECT_TRUE(settings.userName.isEmpty());
    EXPECT_TRUE(settings.password.isEmpty());
    EXPECT_TRUE(settings.rolePassword.isEmpty());
}

TEST_F(ModuleSettingsTest, TheEnvironmentOverridesTheFile)
{
    const QString path = writeIni("[Connection]\nServerName=/srv/file\nUserName=file-user\n"
                                  "Password=file-pw\nRolePassword=file-role\n",
                                  kOwnerOnly);
    // Only two of the four values are set here, so a single load shows both the override and the
    // fallback to the file, value by value.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("KORAX_USER_NAME"), QStringLiteral("env-user"));
    environment.insert(QStringLiteral("KORAX_ROLE_PASSWORD"), QStringLiteral("env-role"));

    const ModuleSettings settings = ModuleSettings::load(path, environment);
    EXPECT_EQ(settings.serverName, QStringLiteral("/srv/file"));
    EXPECT_EQ(settings.userName, QStringLiteral("env-user"));
    EXPECT_EQ(settings.password, QStringLiteral("file-pw"));
    EXPECT_EQ(settings.rolePassword, QStringLiteral("env-role"));
}

TEST_F(ModuleSettingsTest, PasswordsAreTakenOnlyFromAPrivateFile)
{
    const struct
    {
        const char *name;
        QByteArray content;
        QFileDevice::Permissions permissions;
        bool accepted;
    } cases[] = {
        {"private file with passwords", "[Connection]\nPassword=x\n", kOwnerOnly, true},
        {"group-readable passwords", "[Connection]\nRolePassword=x\n", kOwnerOnly | QFileDevice::ReadGroup, false},
        {"world-readable passwords", "[Connection]\nPassword=x\n", kOwnerOnly | QFileDevice::ReadOther, false},
        {"world-readable, no password", "[Connection]\nServerName=/srv\n", kOwnerOnly | QFileDevice::ReadOther, true},
    };
    for (const auto &c : cases) {
        const QString path = writeIni(c.content, c.permissions);
        const std::string failure = failureOf([&] { ModuleSettings::load(path, QProcessEnvironment()); });
        if (c.accepted) {
            EXPECT_EQ(failure, "(no error)") << c.name;
        } else {
            // The message has to name the remedy but must not echo the password line, whose text
            // ends in "x" and a newline.
            EXPECT_NE(failure.find("chmod 600"), std::string::npos) << c.name;
            EXPECT_EQ(failure.find("x\n"), std::string::npos) << c.name;
        }
    }
}

TEST_F(ModuleSettingsTest, AFileInAFolderOthersCanWriteIsRefused)
{
    // The file is private and holds no password, so a refusal can only come from the folder's
    // permissions.
    const QString path = writeIni("[Connection]\nServerName=/srv\n", kOwnerOnly);
    const QFileDevice::Permissions privateFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ExeOwner;
    for (const QFileDevice::Permissions extra : {QFileDevice::WriteOther, QFileDevice::WriteGroup}) {
        // Each round sets the whole permission set anew, so the second one tests group write
        // without the other-write bit of the first.
        ASSERT_TRUE(QFile::setPermissions(m_dir.path(), privateFolder | extra));
        const std::string failure = failureOf([&] { ModuleSettings::load(path, QProcessEnvironment()); });
        EXPECT_NE(failure.find("chmod go-w"), std::string::npos) << failure;
    }
    // Others may list and enter the folder; the write bits alone caused the refusals above.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), privateFolder | QFileDevice::ReadOther | QFileDevice::ExeOther));
    EXPECT_EQ(failureOf([&] { ModuleSettings::load(path, QProcessEnvironment()); }), "(no error)");
}
