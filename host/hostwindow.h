#pragma once

#include <QMainWindow>

class ModuleLibrary;

// The non-modal host: a main window whose menu opens the module's report window again.
class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HostWindow(ModuleLibrary &module, QWidget *parent = nullptr);

protected:
    // Leaving the host leaves the module too: its open windows close and the event loop ends,
    // so that the caller can call LibExit and end the process.
    void closeEvent(QCloseEvent *event) override;

private:
    ModuleLibrary &m_module;
};
