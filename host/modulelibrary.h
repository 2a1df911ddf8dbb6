#pragma once

#include "hostcall.h"

#include "korax/db/handletable.h"

#include <QString>

// The module library loaded into the host, driven through its three entry points.
class ModuleLibrary
{
public:
    // Loads the library and resolves its entry points; failures name the library and why.
    explicit ModuleLibrary(const QString &path);
    // Calls LibExit when the host has not, then unloads.
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary &) = delete;
    ModuleLibrary &operator=(const ModuleLibrary &) = delete;

    void dbSync(korax::db::ConnectionHandle handle);
    void openReport(bool modal);
    void libExit();
    bool isReleased() const { return m_released; }

    // lib/libkorax_inventario.so beside the host's bin folder.
    static QString defaultPath();

private:
    void *m_handle = nullptr;
    DBSyncProc m_dbSync = nullptr;
    ExFormProc m_openReport = nullptr;
    LibExitProc m_libExit = nullptr;
    bool m_released = false;
};
