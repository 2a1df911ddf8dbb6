// korax-gallery: opens one shared window of the module on a server, as a window of the
// host would, and prints the window's result when it closes. For trying and testing the
// windows that no window of the module opens.

#include "runtimedir.h"
#include "gallerymodule.h"
#include "galleryoptions.h"
#include "scenarios.h"
#include "usageerror.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTextStream>

#include <cstdio>
#include <exception>

namespace {

QString scenarioLines(const ScenarioList &scenarios)
{
    QString lines;
    for (const Scenario &scenario : scenarios) {
        const QString call = scenario.synopsis.isEmpty() ? scenario.name : scenario.name + ' ' + scenario.synopsis;
        lines += QStringLiteral("  %1\n      %2\n").arg(call, scenario.description);
    }
    return lines;
}

const Scenario *findScenario(const ScenarioList &scenarios, const QString &name)
{
    for (const Scenario &scenario : scenarios)
        if (scenario.name == name)
            return &scenario;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // The command line is read before Qt starts: --help and a bad one need no display.
    const ScenarioList scenarios = allScenarios();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help")
        || arguments.first() == QLatin1String("-h")) {
        std::fputs(qPrintable(GalleryOptions::usage(scenarioLines(scenarios))), arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }

    try {
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const GalleryOptions options = GalleryOptions::parse(
            arguments, environment.value(QStringLiteral("KORAX_PASSWORD")),
            environment.value(QStringLiteral("KORAX_ROLE_PASSWORD")));
        const Scenario *scenario = findScenario(scenarios, options.scenario);
        if (!scenario)
            throw UsageError("unknown scenario: " + options.scenario.toStdString());
        ScenarioArguments scenarioArguments(options.scenarioArguments);
        korax::runtime::ensurePrivateRuntimeDir();
        QApplication qtApplication(argc, argv);
        GalleryModule module(options);
        QTextStream out(stdout);
        ScenarioContext context{module, scenarioArguments, out};
        const int code = scenario->run(context);
        out.flush();
        return code;
    } catch (const UsageError &error) {
        std::fprintf(stderr, "korax-gallery: %s\n%s", error.what(),
                     qPrintable(GalleryOptions::usage(scenarioLines(scenarios))));
        return 2;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "korax-gallery: %s\n", error.what());
        return 1;
    }
}
