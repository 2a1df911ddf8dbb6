#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <memory>

class QProcess;

namespace korax::office {

// The helper process that speaks LibreOffice's UNO protocol for us (Debian's python3-uno). One
// request at a time, answered synchronously; ending the helper ends the offices it started.
class AutomationBridge
{
public:
    // Starts the helper. Throws OfficeError when it cannot run.
    static std::shared_ptr<AutomationBridge> start();
    ~AutomationBridge();
    AutomationBridge(const AutomationBridge &) = delete;
    AutomationBridge &operator=(const AutomationBridge &) = delete;

    // Sends one request and returns its "value". Throws OfficeError with the office's reason.
    QJsonValue request(const QJsonObject &request);

private:
    AutomationBridge();
    std::unique_ptr<QProcess> m_process;
};

} // namespace korax::office
