#include "pdftext.h"

#include "summaryfixture.h"
#include "refusedtargets.h"
#include "summaryserversuite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

class InventorySummaryTest : public SummaryServerSuite
{
protected:
    static Result run(const QStringList &arguments, const QString &rolePassword = summaryfixture::kRolePassword)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("KORAX_DECIMAL_SEPARATOR", ",");
        environment.insert("KORAX_THOUSAND_SEPARATOR", ".");
        environment.remove("KORAX_PASSWORD");
        if (rolePassword.isNull())
            environment.remove("KORAX_ROLE_PASSWORD");
        else
            environment.insert("KORAX_ROLE_PASSWORD", rolePassword);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(path());
        // The tool is built beside this test program.
        process.start(QCoreApplication::applicationDirPath() + "/inventory-summary", arguments);
        if (!process.waitForFinished(240000))
            return {-1, {}, process.errorString()};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QStringList arguments(const QString &inventory, const QString &pdf,
                                 const QString &password = summaryfixture::kPassword)
    {
        return {"--data", dataDir(), "--user", summaryfixture::kUser, "--password", password,
                "--inventory", inventory, "--pdf", pdf};
    }

    static QString pdfText(const QString &file)
    {
        return korax::report::test::pdfText(file).value_or(QString());
    }
};

} // namespace

TEST_F(InventorySummaryTest, WritesTheSummaryWithItsLabelsAsAPdfFile)
{
    const QString pdf = filePath("inventario-10.pdf");
    const Result result = run(arguments("10", pdf) << "--labels");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));

    const QString text = pdfText(pdf);
    for (const char *expected : {"Sumário de Inventário", "Inventário:", "Data Base:", "01/03/2026",
                                 "1 - Câmara Fria 1", "Finalizado", "Corte 01", "Corte 40", "-1.234,50",
                                 "1.500,00", "VELDRANE Software", "PLANT", "Etiquetas Lidas"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The labels of "Corte 01" are listed.
    for (const summaryfixture::ProductLine &line : summaryfixture::expectedLines(10)) {
        if (line.descricao == "Corte 01") {
            for (const QString &caixa : line.caixas)
                EXPECT_TRUE(text.contains(caixa)) << caixa.toStdString();
        }
    }
    EXPECT_FALSE(result.out.contains(summaryfixture::kPassword));
}

TEST_F(InventorySummaryTest, WithoutLabelsNoBoxNumberIsPrinted)
{
    const QString pdf = filePath("inventario-20.pdf");
    const Result result = run(arguments("20", pdf));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Iniciado"));
    EXPECT_FALSE(text.contains("Data Base:"));
    for (const summaryfixture::ProductLine &line : summaryfixture::expectedLines(20)) {
        EXPECT_TRUE(text.contains(line.descricao));
        for (const QString &caixa : line.caixas)
            EXPECT_FALSE(text.contains(caixa)) << caixa.toStdString();
    }
}

TEST_F(InventorySummaryTest, XlsxWritesTheReportRowsInPlaceOfThePdf)
{
    const QString xlsx = filePath("inventário 20.xlsx");
    QStringList args = arguments("20", QString());
    args.removeLast();
    args.removeLast();
    const Result result = run(args << "--xlsx" << xlsx);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QProcess python;
    python.start("/usr/bin/python3", {"-c",
                                      "import sys, openpyxl\n"
                                      "b = openpyxl.load_workbook(sys.argv[1])\n"
                                      "s = b.worksheets[0]\n"
                                      "print(b.sheetnames[0], s.max_row - 1)\n"
                                      "print('|'.join(str(c.value) for c in s[1]))\n"
                                      "print('|'.join(str(c.value) for c in s['J'][1:]))\n",
                                      xlsx});
    ASSERT_TRUE(python.waitForFinished(120000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    const auto expected = summaryfixture::expectedLines(20);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Relatório %1").arg(expected.size()));
    EXPECT_TRUE(lines[1].contains("DESCRICAO|SALDO_ANTERIOR_KG")) << lines[1].toStdString();
    for (const summaryfixture::ProductLine &line : expected)
        EXPECT_TRUE(lines[2].contains(line.descricao)) << line.descricao.toStdString();
}

TEST_F(InventorySummaryTest, NamesEveryFileItWrote)
{
    const QString pdf = filePath("nomes.pdf");
    const QString xlsx = filePath("nomes.xlsx");
    QStringList login = arguments("20", QString());
    login.removeLast();
    login.removeLast();
    const struct
    {
        QStringList files;
        QString out;
    } cases[] = {
        {{"--xlsx", xlsx}, "inventory-summary: wrote " + xlsx + "\n"},
        {{"--pdf", pdf}, "inventory-summary: wrote " + pdf + "\n"},
        {{"--pdf", pdf, "--xlsx", xlsx}, "inventory-summary: wrote " + pdf + "\ninventory-summary: wrote " + xlsx + "\n"},
    };
    for (const auto &c : cases) {
        QFile::remove(pdf);
        QFile::remove(xlsx);
        const Result result = run(login + c.files);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(QFile::exists(pdf), c.files.contains(pdf));
        EXPECT_EQ(QFile::exists(xlsx), c.files.contains(xlsx));
    }
}

TEST_F(InventorySummaryTest, FailuresExplainThemselvesAndSayWhoseFaultByExitCode)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        QString rolePassword;
        QString message;
        int exitCode = 1; // 2: a command line the tool cannot run with
    };
    const QString pdf = filePath("never.pdf");
    const std::vector<Case> cases = {
        {"unknown inventory", arguments("99", pdf), summaryfixture::kRolePassword, "inventory 99 does not exist"},
        {"wrong password", arguments("10", pdf, "not-the-password"), summaryfixture::kRolePassword, "ORA-01017"},
        {"wrong role password", arguments("10", pdf), "wrong-role", "ORA-01979"},
        {"no role password", arguments("10", pdf), QString(), "KORAX_ROLE_PASSWORD", 2},
        {"unwritable path", arguments("10", filePath("no-such-dir/x.pdf")), summaryfixture::kRolePassword,
         "cannot write the PDF file"},
        {"inventory not a number", arguments("1O", pdf), summaryfixture::kRolePassword, "--inventory", 2},
        {"no data directory", QStringList(arguments("10", pdf)).replaceInStrings(dataDir(), dataDir() + "-x"),
         summaryfixture::kRolePassword, "no server data directory", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = run(c.arguments, c.rolePassword);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("not-the-password")) << "no password in messages";
        EXPECT_FALSE(result.err.contains("wrong-role"));
    }
    EXPECT_FALSE(QFile::exists(pdf)) << "nothing written on failure";
}

// --pdf and --xlsx write only to a regular file or a new name: a pipe, a read-only file and
// the server's own files are refused with the reason, left as they were, and the server
// still answers afterwards.
TEST_F(InventorySummaryTest, OutputOntoAPipeAReadOnlyFileOrTheServersFilesIsRefused)
{
    const QString pipe = filePath("pipe-out");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString readOnly = filePath("read-only.xlsx");
    korax::test::writeBytes(readOnly, "kept as it was", 0444);
    struct Case
    {
        const char *option;
        QString target;
        const char *cause;
    } cases[] = {
        {"--pdf", QDir(dataDir()).filePath("korax_pcp.db"), "the folder holds a database server's files"},
        {"--xlsx", QDir(dataDir()).filePath("catalogue.db"), "the folder holds a database server's files"},
        {"--pdf", QDir(dataDir()).filePath("summary.pdf"), "the folder holds a database server's files"},
        {"--pdf", pipe, "it is a pipe, not a file"},
        {"--xlsx", pipe, "it is a pipe, not a file"},
        {"--xlsx", readOnly, "the file is read-only"},
        {"--pdf", readOnly, "the file is read-only"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.target.toStdString());
        QStringList args = arguments("10", QString());
        args.removeLast();
        args.removeLast();
        const auto before = korax::test::stateOf(c.target);
        const Result result = run(args << c.option << c.target);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.cause))) << result.err.toStdString();
        EXPECT_FALSE(result.out.contains("wrote")) << result.out.toStdString();
        EXPECT_EQ(korax::test::stateOf(c.target), before);
    }
    const QString pdf = filePath("after-refusals.pdf");
    const Result result = run(arguments("10", pdf));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains("Sumário de Inventário"));
}
