#include "pdftext.h"

#include <QProcess>
#include <QStandardPaths>

namespace korax::report::test {

std::optional<QString> pdfText(const QString &fileName)
{
    const QString program = QStandardPaths::findExecutable("pdftotext");
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, {"-layout", "-enc", "UTF-8", fileName, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace korax::report::test
