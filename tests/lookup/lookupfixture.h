#pragma once

#include "application.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korax::db {
class Database;
}

// A small server of its own (products with awkward names, inventories on
// chosen dates) reached through "Data_Base", with the session's date format
// set as the host sets it. One application object per test; what reaches the
// exception event is recorded.
class LookupTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // "select ... from korax_ven.produto": CODIGO, DESCRICAO, UNIDADE.
    static QString productStatement();
    // Inventories: DATA, ID, ALMOXARIFADO, ordered by id.
    static QString inventoryStatement();
    static int productCount();
    // Rows a statement gives on the server, run bare.
    static int countRows(const QString &sql);

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs action once the dialog's modal loop runs and the dialog is active.
    static void whenShown(QWidget *dialog, std::function<void()> action);

    std::unique_ptr<korax::ui::Application> m_app;
    QStringList m_errors;

private:
    static korax::db::Database *s_database;
};
