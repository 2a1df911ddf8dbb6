/*
 * Builds the host's main window in code: a report menu over a centred hint label. The report
 * action asks the module for a non-modal window. The quit action goes through close(), so it meets
 * the same closeEvent as the window frame's own close button.
 */
#include "hostwindow.h"

#include "modulelibrary.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

HostWindow::HostWindow(ModuleLibrary &module, QWidget *parent)
    : QMainWindow(parent)
    , m_module(module)
{
    setObjectName(QStringLiteral("HostWindow"));
    setWindowTitle(QStringLiteral("Korax - Estoque"));
    QMenu *reports = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    QAction *summary = reports->addAction(QStringLiteral("Sumário de &Inventário"));
    summary->setObjectName(QStringLiteral("actionSumarioInventario"));
    // The module reports its own failures; the call always returns.
    connect(summary, &QAction::triggered, this, [this] { m_module.openReport(false); });
    reports->addSeparator();
    QAction *quit = reports->addAction(QStringLiteral("&Sair"));
    quit->setObjectName(QStringLiteral("actionSair"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    auto *hint = new QLabel(QStringLiteral("Relatórios > Sumário de Inventário"), this);
    hint->setAlignment(Qt::AlignCenter);
    setCentralWidget(hint);
    resize(480, 200);
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    // Windows that closed before another one refuses stay closed; hidden windows are not asked.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !window->close()) {
            // A window of the module that refuses to close keeps the host open too.
            event->ignore();
            return;
        }
    }
    event->accept();
    // Ends the exec() loop in main, which then destroys this window and calls libExit().
    QCoreApplication::quit();
}
