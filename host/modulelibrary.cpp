/*
 * Loads the module with dlopen, resolves its three entry points and forwards the host's calls to
 * them. Construction either resolves all three or throws, so the calls need no null checks. The
 * host passes its connection through dbSync before it opens a report and calls libExit last.
 */
#include "modulelibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <stdexcept>

namespace {

std::runtime_error loadError(const QString &what, const QString &path)
{
    // dlerror() clears its message when read, so it is read once; it may return null.
    const char *reason = dlerror();
    return std::runtime_error(QStringLiteral("%1 %2: %3")
                                  .arg(what, path, QString::fromLocal8Bit(reason ? reason : "unknown error"))
                                  .toStdString());
}

template<typename Proc>
Proc resolve(void *handle, const char *name, const QString &path)
{
    void *symbol = dlsym(handle, name);
    if (!symbol)
        throw loadError(QStringLiteral("Entry point %1 missing in").arg(QLatin1String(name)), path);
    return reinterpret_cast<Proc>(symbol);
}

} // namespace

ModuleLibrary::ModuleLibrary(const QString &path)
{
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw loadError(QStringLiteral("Cannot load the module"), path);
    try {
        m_dbSync = resolve<DBSyncProc>(m_handle, korax::module::kDBSyncName, path);
        m_openReport = resolve<ExFormProc>(m_handle, korax::module::kReportName, path);
        m_libExit = resolve<LibExitProc>(m_handle, korax::module::kLibExitName, path);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the handle is closed here.
        dlclose(m_handle);
        throw;
    }
}

ModuleLibrary::~ModuleLibrary()
{
    libExit();
    dlclose(m_handle);
}

void ModuleLibrary::dbSync(korax::db::ConnectionHandle handle)
{
    m_dbSync(0, handle, 0);
}

void ModuleLibrary::openReport(bool modal)
{
    m_openReport(0, modal ? 1u : 0u);
}

void ModuleLibrary::libExit()
{
    if (m_released)
        return;
    // Set before the call, so a nested or later libExit(), the destructor's included, returns at
    // once.
    m_released = true;
    m_libExit();
}

QString ModuleLibrary::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../lib/libkorax_inventario.so"));
}
