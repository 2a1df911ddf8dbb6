// The programs the office layer starts (the desktop's opener, the UNO helper and the office it
// starts in turn) run without the server's passwords in their environment.
#include <automationobject.h>
#include <childenvironment.h>
#include <desktopopen.h>
#include <officeerror.h>

#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>

using korax::process::isSecretVariable;

namespace {

TEST(ChildEnvironment, tellsSecretsFromOrdinaryVariables)
{
    struct Case
    {
        const char *name;
        bool secret;
    } cases[] = {
        {"KORAX_PASSWORD", true},      {"KORAX_HOST_PASSWORD", true}, {"KORAX_ROLE_PASSWORD", true},
        {"PGPASSWORD", true},          {"korax_password", true},      {"KORAX_API_TOKEN", true},
        {"KORAX_PG_SECRET", true},     {"KORAX_USER", false},         {"KORAX_USER_NAME", false},
        {"KORAX_OPEN_PROGRAM", false}, {"KORAX_SOFFICE", false},      {"PGUSER", false},
        {"PGPASSFILE", false},         {"PATH", false},               {"HOME", false},
        {"PASSWORD", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSecretVariable(QString::fromLatin1(c.name)), c.secret) << c.name;
}

// The variables of the test run that a child must not see, and one it must.
const std::map<std::string, std::string> kSecrets = {
    {"KORAX_PASSWORD", "user-Pass-1"},
    {"KORAX_HOST_PASSWORD", "host-Pass-2"},
    {"KORAX_ROLE_PASSWORD", "role-Pass-3"},
    {"PGPASSWORD", "pg-Pass-4"},
};

class ChildProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const auto &[name, value] : kSecrets)
            qputenv(name.c_str(), QByteArray::fromStdString(value));
        qputenv("KORAX_USER", "almoxarife");
        m_dump = m_dir.filePath(QStringLiteral("environment"));
        qputenv("KORAX_TEST_ENVIRONMENT_FILE", QFile::encodeName(m_dump));
    }

    void TearDown() override
    {
        for (const auto &[name, value] : kSecrets)
            qunsetenv(name.c_str());
        qunsetenv("KORAX_USER");
        qunsetenv("KORAX_TEST_ENVIRONMENT_FILE");
    }

    // A program that writes its whole environment, NUL-separated, and exits with `status`.
    QString dumpingProgram(int status)
    {
        const QString path = m_dir.filePath(QStringLiteral("dump-environment"));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n/usr/bin/env -0 > \"$KORAX_TEST_ENVIRONMENT_FILE\"\nexit "
                     + QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    std::map<std::string, std::string> childEnvironment() const
    {
        QFile file(m_dump);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the child wrote no environment";
        std::map<std::string, std::string> variables;
        for (const QByteArray &entry : file.readAll().split('\0')) {
            const qsizetype equals = entry.indexOf('=');
            if (equals > 0)
                variables[entry.left(equals).toStdString()] = entry.mid(equals + 1).toStdString();
        }
        return variables;
    }

    void expectNoSecretIn(const std::map<std::string, std::string> &variables) const
    {
        ASSERT_FALSE(variables.empty());
        for (const auto &[name, value] : variables) {
            EXPECT_FALSE(isSecretVariable(QString::fromStdString(name))) << name;
            for (const auto &[secretName, secret] : kSecrets)
                EXPECT_EQ(value.find(secret), std::string::npos) << name << " carries " << secretName;
        }
        // The rest of the environment is passed on.
        EXPECT_EQ(variables.count("KORAX_USER") ? variables.at("KORAX_USER") : "", "almoxarife");
        EXPECT_EQ(variables.count("PATH"), 1u);
    }

    QTemporaryDir m_dir;
    QString m_dump;
};

TEST_F(ChildProcess, theDesktopOpenerGetsNoPassword)
{
    qputenv("KORAX_OPEN_PROGRAM", QFile::encodeName(dumpingProgram(0)));
    const QString file = m_dir.filePath(QStringLiteral("planilha.xlsx"));
    QFile touch(file);
    ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
    touch.close();
    korax::office::openWithDefaultApplication(file);
    qunsetenv("KORAX_OPEN_PROGRAM");
    expectNoSecretIn(childEnvironment());
}

// The UNO helper starts the office program; the office here writes what it was given and ends,
// so the helper reports that it could not start.
TEST_F(ChildProcess, theOfficeStartedThroughTheHelperGetsNoPassword)
{
    qputenv("KORAX_SOFFICE", QFile::encodeName(dumpingProgram(1)));
    EXPECT_THROW(korax::office::createOleObject(QStringLiteral("Excel.Application")), korax::office::OfficeError);
    qunsetenv("KORAX_SOFFICE");
    expectNoSecretIn(childEnvironment());
}

} // namespace
