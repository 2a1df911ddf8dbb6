#pragma once

#include "scriptedconnection.h"

#include "application.h"
#include "messagebox.h"

#include "korax/db/database.h"
#include "korax/db/handletable.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// A small demo server of its own (with the demo's documents waiting for online posting),
// reached through "Data_Base" on a scripted connection of company 1 with the plant's date
// format. One application object per test; message boxes are recorded and answered, and a
// modal window that nobody expected is closed and noted, so no test hangs.
class ErrorsTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static QString dataDir();

protected:
    void SetUp() override;
    void TearDown() override;

    void execute(const QString &sql);
    int count(const QString &sql);
    // Online posting of one document; it fails and leaves one finding waiting.
    void postDocument(int company, int key, const QString &especie, const QString &documento,
                      const QString &descricao);
    // The inconsistency rows the session sees.
    int recordedRows();

    // Runs action once a modal window of that object name is up and active.
    void whenModal(const QString &objectName, std::function<void()> action);
    // Objects names of the modal windows that came up with no whenModal waiting for them.
    QStringList unexpectedModals() const { return m_unexpected; }

    std::unique_ptr<korax::ui::Application> m_app;
    std::shared_ptr<ScriptedConnection> m_connection;
    korax::db::ConnectionHandle m_handle = 0;
    std::unique_ptr<korax::db::Database> m_database;
    std::vector<korax::ui::MessageBoxRequest> m_boxes;

private:
    void watchModals();

    QString m_waitingFor;
    std::function<void()> m_action;
    QStringList m_unexpected;
    int m_unexpectedTicks = 0;
};
