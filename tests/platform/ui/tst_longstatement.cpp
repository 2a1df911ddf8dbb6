#include "longstatement.h"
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

#include <chrono>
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
        m_database.setParams(m_server.loginParams());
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
    std::optional<QString> nested;
    korax::db::setStatementProgressHandler([&](const std::function<void()> &) {
        if (!nested)
            nested = open(QStringLiteral("select 1 n from dual")).value_or(QStringLiteral("ran"));
    });
    EXPECT_FALSE(open(QStringLiteral("with t (n) as (select 1 from dual union all select n + 1 from t where n < 20000)"
                                     " select count(*) n from t"))
                     .has_value());
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(*nested, "ORA-03127: no new operations allowed until the active operation ends");
}

} // namespace
