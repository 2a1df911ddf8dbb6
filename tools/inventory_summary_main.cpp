// inventory-summary: prints the physical inventory summary of one inventory into a PDF file,
// for batch printing on machines without a display.

#include "runtimedir.h"
#include "summaryoptions.h"
#include "summaryrun.h"

#include "moduleconventions.h"

#include <QGuiApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(qPrintable(SummaryOptions::usage()), stdout);
        return 0;
    }

    try {
        // The command line is read before Qt starts: a bad one needs no platform at all.
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const SummaryOptions options = SummaryOptions::parse(arguments,
                                                             environment.value(QStringLiteral("KORAX_PASSWORD")),
                                                             environment.value(QStringLiteral("KORAX_ROLE_PASSWORD")));
        // No display is needed: the report is drawn straight into the file. No widget either:
        // a QGuiApplication refuses to create one.
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        korax::runtime::ensurePrivateRuntimeDir();
        QGuiApplication qtApplication(argc, argv);
        korax::runtime::applyModuleConventions();
        writeInventorySummary(options);
        for (const QString &file : {options.pdfFile, options.xlsxFile})
            if (!file.isEmpty())
                std::printf("inventory-summary: wrote %s\n", qPrintable(file));
        return 0;
    } catch (const UsageError &error) {
        std::fprintf(stderr, "inventory-summary: %s\n%s", error.what(), qPrintable(SummaryOptions::usage()));
        return 2;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "inventory-summary: %s\n", error.what());
    }
    return 1;
}
