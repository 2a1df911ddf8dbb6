#pragma once

#include "gridlocalizer.h"
#include "modulesettings.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace korax::db {
class Database;
}
namespace korax::i18n {
class LangDispatcher;
}

// The module's shared data module: the one connection every query reaches through the
// alias "Data_Base", the translation dispatcher the translated windows follow, and the
// grid components' localizer. Creating it does not connect.
class TDataModule_Library : public QObject
{
    Q_OBJECT

public:
    // Settings from the environment and the file beside the module; the grid translation
    // file is looked for beside the host executable.
    explicit TDataModule_Library(QObject *owner = nullptr);
    TDataModule_Library(QObject *owner, const korax::data::ModuleSettings &settings,
                        const QString &hostFolder);
    ~TDataModule_Library() override;

    korax::db::Database *Database1() const { return m_database1; }
    korax::i18n::LangDispatcher *siLangDispatcher_Main() const { return m_siLangDispatcher_Main; }
    korax::i18n::GridLocalizer &cxLocalizer() { return m_cxLocalizer; }
    const korax::i18n::GridLocalizer &cxLocalizer() const { return m_cxLocalizer; }

    // After a self-login: enable the role, set the language settings and the company.
    void Database1AfterConnect(korax::db::Database &sender);
    // Loads the optional grid translation file.
    void DataModuleCreate(QObject *sender);
    void SetEmpresa(double empresa);

    // The list Database1 logs in with until the host hands over its own.
    static QStringList storedParams(const korax::data::ModuleSettings &settings);

private:
    korax::db::Database *m_database1 = nullptr;
    korax::i18n::LangDispatcher *m_siLangDispatcher_Main = nullptr;
    korax::i18n::GridLocalizer m_cxLocalizer;
    QString m_rolePassword;
    QString m_hostFolder;
};

// The single instance, from start-up to LibExit.
extern TDataModule_Library *DataModule_Library;
