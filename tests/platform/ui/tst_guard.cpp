#include "uitestsupport.h"

#include "abort.h"
#include "clickbinding.h"
#include "guard.h"
#include "scopedcursor.h"

#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace korax::ui;

namespace {

class GuardTest : public test::UiTest
{
};

struct ThrowCase
{
    const char *name;
    std::function<void()> thrower;
    QStringList expectedErrors;
};

TEST_F(GuardTest, AClickedHandlersExceptionReachesTheExceptionEventAndAbortShowsNothing)
{
    const std::vector<ThrowCase> cases = {
        {"runtime error", [] { throw std::runtime_error("ORA-00942: table or view does not exist"); },
         {"ORA-00942: table or view does not exist"}},
        {"silent abort", [] { abortSilently(); }, {}},
        {"not a std::exception", [] { throw 42; }, {"Unknown exception"}},
        {"no failure", [] {}, {}},
    };
    for (const ThrowCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_errors.clear();
        QToolButton button;
        button.resize(40, 20);
        button.show();
        int runs = 0;
        bindClick(&button, [&](QObject *sender) {
            EXPECT_EQ(sender, &button);
            ++runs;
            c.thrower();
        });
        // Nothing escapes into the event loop: the click returns normally.
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(m_errors, c.expectedErrors);
        EXPECT_TRUE(m_boxes.empty());
    }
}

TEST_F(GuardTest, AGuardedSlotTakesTheSignalArgumentsItWantsAndLetsNothingEscape)
{
    QToolButton button;
    button.setCheckable(true);
    button.resize(40, 20);
    button.show();
    bool checkedSeen = false;
    QObject::connect(&button, &QToolButton::clicked, &button,
                     guarded([] { throw std::runtime_error("plain"); }, &button));
    QObject::connect(&button, &QToolButton::clicked, &button,
                     guarded([&](bool checked) { checkedSeen = checked; }));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(checkedSeen);
    EXPECT_EQ(m_errors, QStringList{"plain"});
}

TEST_F(GuardTest, WithoutAnExceptionEventAPlainErrorBoxShowsTheMessage)
{
    m_app->clearExceptionEvent();
    EXPECT_FALSE(runGuarded(nullptr, [] { throw std::runtime_error("Database closed"); }));
    EXPECT_TRUE(runGuarded(nullptr, [] {}));
    EXPECT_FALSE(runGuarded(nullptr, [] { abortSilently(); }));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Database closed.");
    EXPECT_EQ(m_boxes[0].icon, MessageIcon::Critical);
    EXPECT_EQ(m_boxes[0].buttons, MessageButtons::Ok);
}

TEST_F(GuardTest, AFailingExceptionEventFallsBackToThePlainBox)
{
    m_app->setExceptionEvent([](QObject *, std::exception_ptr) {
        throw std::runtime_error("the error dialog failed");
    });
    runGuarded(nullptr, [] { throw std::runtime_error("first"); });
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "the error dialog failed.");
}

TEST_F(GuardTest, PerformClickRunsTheBoundHandlerEvenOnADisabledButton)
{
    QToolButton button;
    button.resize(40, 20);
    button.show();
    int runs = 0;
    bindClick(&button, [&](QObject *) { ++runs; });
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 0);
    performClick(&button);
    EXPECT_EQ(runs, 1);
}

TEST_F(GuardTest, RebindingReplacesTheHandlerAndTheOldOneCanBeChained)
{
    QToolButton button;
    button.resize(40, 20);
    button.show();
    QStringList calls;
    bindClick(&button, [&](QObject *) { calls << "inherited"; });
    const ClickHandler inherited = clickHandler(&button);
    bindClick(&button, [&, inherited](QObject *sender) {
        inherited(sender);
        calls << "derived";
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(calls, QStringList({"inherited", "derived"}));
}

TEST_F(GuardTest, PerformClickLetsAnAbortEndTheCallersWholeChain)
{
    QToolButton inner;
    QToolButton outer;
    outer.resize(40, 20);
    outer.show();
    bool after = false;
    bindClick(&inner, [](QObject *) { abortSilently(); });
    bindClick(&outer, [&](QObject *) {
        performClick(&inner);
        after = true;
    });
    EXPECT_THROW(performClick(&inner), Abort);
    QTest::mouseClick(&outer, Qt::LeftButton);
    EXPECT_FALSE(after);
    EXPECT_TRUE(m_errors.isEmpty());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(GuardTest, ScopedCursorIsRestoredWhenTheWorkThrows)
{
    QWidget window;
    window.setCursor(Qt::PointingHandCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    runGuarded(nullptr, [&] {
        ScopedCursor wait(CursorKind::DatabaseWait);
        ScopedCursor windowWait(&window, CursorKind::SqlWait);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
        throw std::runtime_error("ORA-01858");
    });
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(m_errors, QStringList{"ORA-01858"});
}

} // namespace
