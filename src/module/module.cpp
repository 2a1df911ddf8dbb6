#include "module.h"

#include "U_Datamodule_Library.h"
#include "U_KORAX.h"

#include "application.h"
#include "formatting.h"
#include "langdispatcher.h"
#include "longstatement.h"
#include "moduleconventions.h"

#include "korax/db/database.h"
#include "korax/db/dberror.h"
#include "korax/db/paramlist.h"
#include "korax/db/statementprogress.h"

#include <limits>
#include <stdexcept>

namespace korax::module {

Module::Module(ui::Application &application, SharedInstances instances, ModuleParts parts)
    : m_application(application)
    , m_instances(std::move(instances))
    , m_parts(std::move(parts))
{
}

void Module::load()
{
    // Our grid components need no deferred start-up step; one would come first here.
    m_instances.createAll(m_application);
    runtime::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    // Long statements show the wait cursor and stop on Esc.
    db::setStatementProgressHandler(&ui::answerDuringStatement);
    m_state = State::Loaded;
}

void Module::checkUsable() const
{
    if (m_state == State::Released)
        throw std::runtime_error("The module has been released (LibExit); only unloading it may follow");
    if (m_state == State::Starting)
        throw std::runtime_error("The module has not finished starting");
}

void Module::dbSync(db::ConnectionHandle handle)
{
    checkUsable();
    if (!DataModule_Library)
        throw std::runtime_error("The module's data module does not exist");
    db::Database &database = *DataModule_Library->Database1();

    m_application.mainWindow();
    if (m_parts.installExceptionEvent)
        m_parts.installExceptionEvent(m_application);

    database.closeDataSets();
    database.close();
    database.attach(handle);
    m_state = State::Synchronised;

    // A failure here leaves the connection attached with its old parameters and language.
    const QString text = ParametrosSessao();

    // The list can only be replaced while the connection is let go.
    database.detach();
    database.setParams(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    database.attach(handle);

    DataModule_Library->siLangDispatcher_Main()->setActiveLanguage(languageOf(database.params()));
}

void Module::openInventorySummary(bool modal)
{
    checkUsable();
    if (!m_parts.openInventorySummary)
        throw std::runtime_error("The inventory summary report window is not built yet");
    m_parts.openInventorySummary(modal);
}

void Module::libExit()
{
    if (m_state == State::Released)
        return;
    m_state = State::Released;
    // The handler's code leaves with the library.
    db::setStatementProgressHandler({});
    m_instances.releaseAll();
    // Our grid components need no finishing step before unload; one would come last here.
}

int languageOf(const QStringList &params)
{
    const QString value = db::paramListValue(params, QStringLiteral("LANGUAGE"));
    try {
        const long long number = format::strToInt(value);
        return number >= 1 && number <= std::numeric_limits<int>::max() ? int(number) : 1;
    } catch (const format::ConversionError &) {
        return 1;
    }
}

} // namespace korax::module
