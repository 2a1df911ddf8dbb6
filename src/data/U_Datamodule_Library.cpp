#include "U_Datamodule_Library.h"

#include "korax/db/rolestatement.h"

#include "formatting.h"
#include "hostfolder.h"
#include "langdispatcher.h"
#include "qttranslations.h"

#include "korax/db/database.h"
#include "korax/db/param.h"
#include "korax/db/query.h"

#include <memory>

TDataModule_Library *DataModule_Library = nullptr;

namespace {

const QString kSetEmpresa = QStringLiteral("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(:empresa); END;");

double companyOf(const korax::db::Database &database)
{
    const QString value = database.paramValue(QStringLiteral("DEFAULT COMPANY"));
    if (value.isNull())
        return 1;
    try {
        return korax::format::strToFloat(value);
    } catch (const korax::format::ConversionError &) {
        return 1;
    }
}

std::unique_ptr<korax::db::Query> dataBaseQuery()
{
    auto query = std::make_unique<korax::db::Query>();
    query->setDatabaseName(QStringLiteral("Data_Base"));
    return query;
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject *owner)
    : TDataModule_Library(owner, korax::data::ModuleSettings::load(),
                          korax::runtime::exeDir())
{
}

TDataModule_Library::TDataModule_Library(QObject *owner,
                                         const korax::data::ModuleSettings &settings,
                                         const QString &hostFolder)
    : QObject(owner)
    , m_rolePassword(settings.rolePassword)
    , m_hostFolder(hostFolder)
{
    setObjectName(QStringLiteral("DataModule_Library"));

    m_siLangDispatcher_Main = new korax::i18n::LangDispatcher(
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}, this);
    m_siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    m_siLangDispatcher_Main->setActiveLanguage(1);
    // Every print window follows it, the ones made only to perform an export included.
    korax::i18n::LangDispatcher::setShared(m_siLangDispatcher_Main);
    // Qt's own dialogs and menus follow the module's language.
    new korax::i18n::QtTranslations(m_siLangDispatcher_Main);

    m_database1 = new korax::db::Database(this);
    m_database1->setObjectName(QStringLiteral("Database1"));
    m_database1->setDatabaseName(QStringLiteral("Data_Base"));
    m_database1->setDriverName(QStringLiteral("ORACLE"));
    m_database1->setLoginPrompt(false);
    m_database1->setSessionName(QStringLiteral("Default"));
    m_database1->setParams(storedParams(settings));
    m_database1->setAfterConnect([this](korax::db::Database &sender) {
        Database1AfterConnect(sender);
    });

    DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library()
{
    // An attached connection is only let go; the host's stays open.
    m_database1->close();
}

QStringList TDataModule_Library::storedParams(const korax::data::ModuleSettings &settings)
{
    return {
        QStringLiteral("SERVER NAME=") + settings.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + settings.userName,
        QStringLiteral("PASSWORD=") + settings.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

void TDataModule_Library::Database1AfterConnect(korax::db::Database &sender)
{
    // A failing step reaches the query that caused the login; the connection stays open.
    const std::unique_ptr<korax::db::Query> query = dataBaseQuery();
    query->setSqlText(korax::db::enableRoleStatement(QStringLiteral("KORAX_USER"), m_rolePassword));
    query->execSQL();
    query->setSqlText(QStringLiteral("BEGIN KORAX.SET_NLS_PARAMETERS; END;"));
    query->execSQL();
    query->setSqlText(kSetEmpresa);
    query->paramByName(QStringLiteral("empresa")).setAsFloat(companyOf(sender));
    query->execSQL();
}

void TDataModule_Library::DataModuleCreate(QObject *)
{
    // Without the file the grids keep their built-in texts.
    m_cxLocalizer.loadFromFolder(m_hostFolder);
}

void TDataModule_Library::SetEmpresa(double empresa)
{
    const std::unique_ptr<korax::db::Query> query = dataBaseQuery();
    query->setSqlText(kSetEmpresa);
    query->paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    query->execSQL();
}
