#include "longstatement.h"
#include "pgcluster.h"
#include "tempserver.h"

#include <korax/db/database.h>
#include <korax/db/dberror.h>
#include <korax/db/query.h>
#include <korax/db/statementprogress.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Counts far enough to run for seconds, not for ever when a cancel is missed.
const QString kLongStatement = QStringLiteral(
    "with t (n) as (select 1 from dual union all select n + 1 from t where n < 30000000)"
    " select count(*) n from t");

class LongStatementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_database.setDatabaseName(QStringLiteral("LongRun"));
        m_database.setLoginPrompt(false);
        m_database.setParams(params());
        m_database.open();
        // What the module installs, plus a note of the cursor while statements run.
        korax::db::setStatementProgressHandler([this](const std::function<void()> &cancel) {
            korax::ui::answerDuringStatement(cancel);
            if (const QCursor *cursor = QGuiApplication::overrideCursor())
                m_sawWaitCursor = m_sawWaitCursor || cursor->shape() == Qt::WaitCursor;
        });
        m_edit.show();
        m_edit.activateWindow();
        m_edit.setFocus();
    }

    void TearDown() override { korax::db::setStatementProgressHandler({}); }
    virtual QStringList params() const { return m_server.loginParams(); }

    // Opens the statement; the server's error text when it fails.
    std::optional<QString> open(const QString &sql)
    {
        korax::db::Query query;
        query.setDatabaseName(QStringLiteral("LongRun"));
        query.setSqlText(sql);
        try {
            query.open();
        } catch (const korax::db::DbError &error) {
            return error.message();
        }
        return std::nullopt;
    }

    // Keys arrive as the window system would deliver them: queued, from elsewhere. The
    // events are made here, on the interface's thread, which owns the keyboard device.
    void typeLater(std::chrono::milliseconds delay, std::initializer_list<int> keys)
    {
        std::vector<QKeyEvent *> events;
        for (int key : keys) {
            const QString text = key == Qt::Key_Escape ? QString(QChar(27)) : QString(QChar(key)).toLower();
            events.push_back(new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        }
        QLineEdit *target = &m_edit;
        m_typist = std::thread([target, delay, events] {
            std::this_thread::sleep_for(delay);
            for (QKeyEvent *event : events)
                QCoreApplication::postEvent(target, event);
        });
    }

    // A statement opened from the progress hook while `sql` runs gets Oracle's error for a
    // busy connection, and `sql` runs on undisturbed.
    void expectBusyWhileRunning(const QString &sql)
    {
        std::optional<QString> nested;
        korax::db::setStatementProgressHandler([&](const std::function<void()> &) {
            if (!nested)
                nested = open(QStringLiteral("select 1 n from dual")).value_or(QStringLiteral("ran"));
        });
        EXPECT_FALSE(open(sql).has_value());
        ASSERT_TRUE(nested.has_value());
        EXPECT_EQ(*nested, "ORA-03127: no new operations allowed until the active operation ends");
    }

    void joinTypist()
    {
        if (m_typist.joinable())
            m_typist.join();
    }

    korax::test::TempServer m_server;
    korax::db::Database m_database;
    QLineEdit m_edit;
    std::thread m_typist;
    bool m_sawWaitCursor = false;
};

TEST_F(LongStatementTest, escCancelsALongStatementAndOtherKeysWaitForNothing)
{
    typeLater(std::chrono::milliseconds(700), {Qt::Key_X, Qt::Key_Escape});
    const std::optional<QString> error = open(kLongStatement);
    joinTypist();
    ASSERT_TRUE(error.has_value()) << "the statement ran to its end";
    EXPECT_EQ(*error, "ORA-01013: user requested cancel of current operation");
    EXPECT_TRUE(m_sawWaitCursor);
    EXPECT_EQ(m_edit.text(), "") << "a key typed into a busy window acted on it";

    // Back in the event loop: the cursor is the window's again, keys reach it, and
    // the connection runs the next statement.
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::keyClick(&m_edit, Qt::Key_Y);
    EXPECT_EQ(m_edit.text(), "y");
    EXPECT_FALSE(open(QStringLiteral("select 1 n from dual")).has_value());
}

TEST_F(LongStatementTest, aShortStatementLeavesCursorAndKeysAlone)
{
    EXPECT_FALSE(open(QStringLiteral("with t (n) as (select 1 from dual union all select n + 1 from t where n < 2000)"
                                     " select count(*) n from t"))
                     .has_value());
    EXPECT_FALSE(m_sawWaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Whatever runs while the statement answers the user cannot use the busy connection:
// it gets Oracle's error for that, and the running statement goes on undisturbed.
TEST_F(LongStatementTest, theBusyConnectionRefusesNewWorkUntilTheStatementEnds)
{
    expectBusyWhileRunning(QStringLiteral("with t (n) as (select 1 from dual union all select n + 1 from t"
                                          " where n < 20000) select count(*) n from t"));
}

// The same on PostgreSQL, where the statement runs on the server and the interface waits for
// its answer: Esc cancels it there, whether it computes, reads its rows or waits on a lock.
class LongStatementOnPostgresTest : public LongStatementTest
{
protected:
    void SetUp() override
    {
        KORAX_REQUIRE_PG_CLUSTER();
        m_db = std::make_unique<korax::test::PgTestDatabase>(*korax::test::PgCluster::instance());
        const std::string user = m_db->initPlant("esc", "senha-do-esc-1", "papel-do-esc-1", 4, 2, 1);
        // numbers to count for seconds, not for ever when a cancel is missed
        m_db->admin("CREATE TABLE korax.numeros AS SELECT generate_series(1, 1000)::bigint AS g");
        m_db->admin("GRANT SELECT ON korax.numeros TO korax_user_" + m_db->name());
        m_pgParams = {QStringLiteral("SERVER NAME=") + QString::fromStdString(m_db->userUrl()),
                      QStringLiteral("USER NAME=") + QString::fromStdString(user),
                      QStringLiteral("PASSWORD=senha-do-esc-1")};
        LongStatementTest::SetUp();
    }
    void TearDown() override
    {
        releaseInventories();
        if (m_locker)
            PQfinish(m_locker);
        LongStatementTest::TearDown();
    }
    QStringList params() const override { return m_pgParams; }

    // A second connection holds a lock on the inventories until released, or for 10 s
    // when a cancel is missed.
    void lockInventories()
    {
        m_locker = PQconnectdb(m_db->adminUrl().c_str());
        ASSERT_EQ(PQstatus(m_locker), CONNECTION_OK) << PQerrorMessage(m_locker);
        PQclear(PQexec(m_locker, "BEGIN; LOCK TABLE korax_pcp.inventario IN ACCESS EXCLUSIVE MODE"));
        m_holder = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_released.wait_for(lock, std::chrono::seconds(10), [this] { return m_release; });
            PQclear(PQexec(m_locker, "ROLLBACK"));
        });
    }
    void releaseInventories()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
        if (m_holder.joinable())
            m_holder.join();
    }
    // Statements of the test user still running on the server.
    std::string busyBackends()
    {
        return m_db->admin("select count(*) from pg_stat_activity where datname = current_database()"
                           " and usename like 'esc%' and state = 'active'")[0][0];
    }

    std::unique_ptr<korax::test::PgTestDatabase> m_db;
    QStringList m_pgParams;
    PGconn *m_locker = nullptr;
    std::thread m_holder;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
};

TEST_F(LongStatementOnPostgresTest, escCancelsAStatementWaitingOnALockAndTheConnectionGoesOn)
{
    lockInventories();
    typeLater(std::chrono::milliseconds(700), {Qt::Key_X, Qt::Key_Escape});
    const std::optional<QString> error = open(QStringLiteral("select count(*) n from korax_pcp.inventario"));
    joinTypist();
    ASSERT_TRUE(error.has_value()) << "the statement waited for the lock to go";
    EXPECT_EQ(*error, "ORA-01013: user requested cancel of current operation");
    EXPECT_TRUE(m_sawWaitCursor);
    EXPECT_EQ(m_edit.text(), "") << "a key typed into a busy window acted on it";
    EXPECT_EQ(busyBackends(), "0") << "the statement still runs on the server";
    releaseInventories();
    QTest::qWait(50);
    EXPECT_FALSE(open(QStringLiteral("select count(*) n from korax_pcp.inventario")).has_value());
}

TEST_F(LongStatementOnPostgresTest, escCancelsAStatementTheServerComputes)
{
    // read by the first FETCH of its cursor: the server counts while the interface waits
    typeLater(std::chrono::milliseconds(700), {Qt::Key_Escape});
    const std::optional<QString> error =
        open(QStringLiteral("select count(*) n from korax.numeros a, korax.numeros b, korax.numeros c"));
    joinTypist();
    ASSERT_TRUE(error.has_value()) << "the statement ran to its end";
    EXPECT_EQ(*error, "ORA-01013: user requested cancel of current operation");
    EXPECT_EQ(busyBackends(), "0");
    EXPECT_FALSE(open(QStringLiteral("select 1 n from dual")).has_value());
}

TEST_F(LongStatementOnPostgresTest, theBusyConnectionRefusesNewWorkUntilTheStatementEnds)
{
    expectBusyWhileRunning(
        QStringLiteral("select count(*) n from korax.numeros a, korax.numeros b, korax.numeros c where c.g <= 3"));
}

} // namespace
