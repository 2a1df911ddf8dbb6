/*
 * Checks the list that creates a module's global objects in the order they were added and later
 * releases them in that same order. Each entry ties a name to a global pointer, which creation
 * fills and release empties before the object is destroyed. Small probe objects write their
 * creation and destruction to a shared event log, and the tests compare that log as a whole.
 */
#include "sharedinstances.h"

#include "application.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

using korax::module::SharedInstances;
using korax::module::sharedInstance;

namespace {

QStringList g_events;

// Records its own destruction and what its reference held at that moment.
class Probe : public QObject
{
public:
    Probe(const QString &name, Probe *const *reference, QObject *owner)
        : QObject(owner), m_name(name), m_reference(reference)
    {
        g_events.append(QStringLiteral("create ") + name);
    }
    // Looks at the global pointer while the object is dying. If it is still set, the log entry
    // gets a suffix and the comparison fails, so the plain "destroy first" proves the pointer was
    // emptied beforehand.
    ~Probe() override
    {
        g_events.append(QStringLiteral("destroy ") + m_name
                        + (*m_reference ? QStringLiteral(" (still referenced)") : QString()));
    }

private:
    QString m_name;
    Probe *const *m_reference;
};

Probe *g_first = nullptr;
Probe *g_second = nullptr;
Probe *g_third = nullptr;

// The lambda keeps a reference to the pointer passed in, so that pointer must outlive the entry;
// the globals above do.
SharedInstances::Instance probe(const QString &name, Probe *&reference)
{
    return sharedInstance(name, reference, [name, &reference](korax::ui::Application &app) {
        return new Probe(name, &reference, app.owner());
    });
}

class SharedInstancesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_events.clear();
        // Adding an entry creates nothing, so the log stays empty until createAll() runs.
        m_instances.add(probe(QStringLiteral("first"), g_first));
        m_instances.add(probe(QStringLiteral("second"), g_second));
        m_instances.add(probe(QStringLiteral("third"), g_third));
    }
    // Empties the globals for the next test; when the test has already released everything, this
    // does nothing.
    void TearDown() override { m_instances.releaseAll(); }

    // Declared before the list so that it is destroyed after it; the probes have its owner as
    // their parent.
    korax::ui::Application m_application;
    SharedInstances m_instances;
};

} // namespace

TEST_F(SharedInstancesTest, CreatedAndReleasedInCreationOrderWithTheReferenceEmptiedFirst)
{
    EXPECT_EQ(m_instances.names(),
              (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    m_instances.createAll(m_application);
    EXPECT_EQ(g_first->parent(), m_application.owner());

    m_instances.releaseAll();
    EXPECT_EQ(g_events, (QStringList{QStringLiteral("create first"), QStringLiteral("create second"),
                                     QStringLiteral("create third"), QStringLiteral("destroy first"),
                                     QStringLiteral("destroy second"), QStringLiteral("destroy third")}));
    EXPECT_EQ(g_first, nullptr);
    EXPECT_EQ(g_third, nullptr);

    // Every reference is empty now: a second release does nothing.
    g_events.clear();
    m_instances.releaseAll();
    EXPECT_TRUE(g_events.isEmpty());
}

TEST_F(SharedInstancesTest, AFailedCreationStopsTheSequenceAndKeepsWhatExists)
{
    // A separate list that shares the globals with the fixture's list, whose entries are not
    // created in this test.
    SharedInstances instances;
    instances.add(probe(QStringLiteral("first"), g_first));
    // Creation throws and release does nothing, so this entry leaves no trace in the log.
    instances.add({QStringLiteral("broken"),
                   [](korax::ui::Application &) { throw std::runtime_error("cannot create"); },
                   [] {}});
    instances.add(probe(QStringLiteral("third"), g_third));

    EXPECT_THROW(instances.createAll(m_application), std::runtime_error);
    EXPECT_NE(g_first, nullptr);
    EXPECT_EQ(g_third, nullptr);

    // Release after a partial creation handles just what exists: first is destroyed, and third,
    // which was never reached, adds no event.
    instances.releaseAll();
    EXPECT_EQ(g_events, (QStringList{QStringLiteral("create first"), QStringLiteral("destroy first")}));
}
