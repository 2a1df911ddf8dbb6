#pragma once

#include <QMainWindow>

class ModuleLibrary;

// The non-modal host: a main window whose menu opens the module's report window again.
class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HostWindow(ModuleLibrary &module, QWidget *parent = nullptr);

private:
    ModuleLibrary &m_module;
};
