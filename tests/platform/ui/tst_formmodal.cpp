#include "uitestsupport.h"

#include "form.h"

#include <QPointer>
#include <QTest>

#include <stdexcept>

using namespace korax::ui;

namespace {

class ClosableForm : public Form
{
public:
    bool allowClose = true;
    int queries = 0;
    int shows = 0;

protected:
    bool closeQuery() override
    {
        ++queries;
        return allowClose;
    }
    void formShow() override { ++shows; }
};

class FormModalTest : public test::UiTest
{
};

TEST_F(FormModalTest, AModalRunEndsWithTheResultSetOrCancelWhenClosed)
{
    struct Case
    {
        const char *name;
        std::function<void(ClosableForm &)> end;
        ModalResult expected;
    };
    const std::vector<Case> cases = {
        {"modal result OK", [](ClosableForm &f) { f.setModalResult(mrOk); }, mrOk},
        {"modal result Yes", [](ClosableForm &f) { f.setModalResult(mrYes); }, mrYes},
        {"close box", [](ClosableForm &f) { f.close(); }, mrCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClosableForm form;
        queue([&] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            c.end(form);
        });
        EXPECT_EQ(form.showModal(), c.expected);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.queries, 1);
        EXPECT_EQ(form.shows, 1);
    }
}

TEST_F(FormModalTest, CloseQueryCanKeepTheWindowOpen)
{
    ClosableForm form;
    form.allowClose = false;
    queue([&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.setModalResult(mrOk);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.modalResult(), mrNone);
        form.close();
        EXPECT_TRUE(form.isVisible());
        form.allowClose = true;
        form.setModalResult(mrCancel);
    });
    EXPECT_EQ(form.showModal(), mrCancel);
    EXPECT_EQ(form.queries, 3);
}

TEST_F(FormModalTest, AVisibleWindowCannotBeMadeModal)
{
    Form form;
    form.show();
    EXPECT_THROW(form.showModal(), std::logic_error);
}

TEST_F(FormModalTest, ReleaseDestroysTheWindowOnceTheCurrentEventIsHandled)
{
    QPointer<Form> form = new Form;
    form->release();
    EXPECT_FALSE(form.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(FormModalTest, TheApplicationDestroysTheWindowsItOwns)
{
    QPointer<Form> kept = new Form;
    QPointer<Form> gone = new Form;
    m_app->own(kept);
    m_app->own(gone);
    delete gone.data();
    m_app.reset();
    EXPECT_TRUE(kept.isNull());
}

} // namespace
