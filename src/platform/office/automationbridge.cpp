#include "automationbridge.h"

#include "officeerror.h"

#include <childenvironment.h>

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

// The helper's script lives in this static library's resources, which need an explicit start.
static void initBridgeResource()
{
    Q_INIT_RESOURCE(unobridge);
}

namespace korax::office {

namespace {

// The office's first start with a fresh profile is the slow part; a call after that is quick.
constexpr int kAnswerTimeoutMs = 180'000;

QString pythonProgram()
{
    // Debian's interpreter, the one python3-uno belongs to; another python3 on PATH has no uno.
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

QString bridgeScript()
{
    initBridgeResource();
    QFile script(QStringLiteral(":/korax/office/unobridge.py"));
    if (!script.open(QIODevice::ReadOnly))
        throw OfficeError("The office bridge is missing from this build.");
    return QString::fromUtf8(script.readAll());
}

} // namespace

AutomationBridge::AutomationBridge()
    : m_process(std::make_unique<QProcess>())
{
}

std::shared_ptr<AutomationBridge> AutomationBridge::start()
{
    const QString python = pythonProgram();
    if (python.isEmpty())
        throw OfficeError("LibreOffice automation needs python3 with python3-uno, which is not installed.");
    std::shared_ptr<AutomationBridge> bridge(new AutomationBridge());
    QProcess &process = *bridge->m_process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setProcessEnvironment(korax::process::childEnvironment());
    process.start(python, {QStringLiteral("-u"), QStringLiteral("-c"), bridgeScript()});
    if (!process.waitForStarted())
        throw OfficeError(QStringLiteral("The office bridge could not start: %1").arg(process.errorString()).toStdString());
    return bridge;
}

AutomationBridge::~AutomationBridge()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    // End of input: the helper quits the offices it started, then exits.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(30'000)) {
        m_process->terminate();
        if (!m_process->waitForFinished(5'000))
            m_process->kill();
        m_process->waitForFinished(5'000);
    }
}

QJsonValue AutomationBridge::request(const QJsonObject &request)
{
    if (m_process->state() != QProcess::Running)
        throw OfficeError("The office bridge is not running.");
    m_process->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    QByteArray line;
    while (!m_process->canReadLine()) {
        if (m_process->state() != QProcess::Running || !m_process->waitForReadyRead(kAnswerTimeoutMs)) {
            if (m_process->canReadLine())
                break;
            if (m_process->state() == QProcess::NotRunning) {
                if (m_process->error() == QProcess::FailedToStart || m_process->exitCode() != 0)
                    throw OfficeError("LibreOffice automation is not available (python3-uno is not installed or failed).");
                throw OfficeError("The office bridge ended unexpectedly.");
            }
            throw OfficeError("LibreOffice did not answer in time.");
        }
    }
    line = m_process->readLine();
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    if (!answer.value(QStringLiteral("ok")).toBool())
        throw OfficeError(answer.value(QStringLiteral("error")).toString(QStringLiteral("The office failed.")).toStdString());
    return answer.value(QStringLiteral("value"));
}

} // namespace korax::office
