// korax-host: plays the ERP around the module. It logs in, prepares its session, hands the
// connection to the module and opens the inventory summary report window.

#include "hostoptions.h"
#include "hostsession.h"
#include "hostwindow.h"
#include "modulelibrary.h"

#include "runtimedir.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcessEnvironment>

#include <cstdio>
#include <exception>
#include <optional>

namespace {

void reportFailure(const QString &text)
{
    std::fprintf(stderr, "korax-host: %s\n", text.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QStringLiteral("korax-host"), text);
}

} // namespace

int main(int argc, char **argv)
{
    // The command line is read before Qt starts: --help and a bad one need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(HostOptions::usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    HostOptions options;
    try {
        options = HostOptions::parse(arguments);
    } catch (const HostUsageError &error) {
        std::fprintf(stderr, "korax-host: %s\n%s", error.what(),
                     HostOptions::usage().toLocal8Bit().constData());
        return 2;
    }

    korax::runtime::ensurePrivateRuntimeDir();
    QApplication app(argc, argv);
    // The program's name captions its message boxes. No display name: Qt would append it
    // to every window title, and the module's captions are exact.
    QApplication::setApplicationName(QStringLiteral("Korax"));
    try {
        HostSession session(options, QProcessEnvironment::systemEnvironment().value(
                                         QStringLiteral("KORAX_ROLE_PASSWORD")));
        session.writeSessionRows();

        ModuleLibrary module(ModuleLibrary::defaultPath());
        module.dbSync(session.handle());
        if (!options.nonModal) {
            module.openReport(true);
            module.libExit();
            return 0;
        }
        int result = 0;
        {
            HostWindow window(module);
            window.show();
            module.openReport(false);
            result = QApplication::exec();
        }
        // Released before the library goes, windows of the module included.
        module.libExit();
        return result;
    } catch (const std::exception &error) {
        reportFailure(QString::fromUtf8(error.what()));
        return 1;
    }
}
