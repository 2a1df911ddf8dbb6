#include "uitestsupport.h"

#include "controlevents.h"
#include "form.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace korax::ui;

namespace {

class FocusForm : public Form
{
public:
    FocusForm()
    {
        auto *layout = new QVBoxLayout(this);
        edit1 = addEdit("edtInventario", this, layout);
        panel = new QFrame(this);
        panel->setObjectName("Panel1");
        auto *panelLayout = new QVBoxLayout(panel);
        edit2 = addEdit("edit2", panel, panelLayout);
        edit3 = addEdit("edit3", panel, panelLayout);
        layout->addWidget(panel);
        check = new QCheckBox("cbCaixas", this);
        check->setObjectName("cbCaixas");
        layout->addWidget(check);
        for (QWidget *w : {static_cast<QWidget *>(edit1), static_cast<QWidget *>(panel),
                           static_cast<QWidget *>(edit2), static_cast<QWidget *>(edit3),
                           static_cast<QWidget *>(check)}) {
            onExit(w, [this](QObject *sender) {
                log << sender->objectName() + ".exit";
                if (failExit)
                    throw std::runtime_error("'x' is not a valid floating point value");
            });
            onEnter(w, [this](QObject *sender) { log << sender->objectName() + ".enter"; });
        }
    }

    QLineEdit *addEdit(const QString &name, QWidget *parent, QVBoxLayout *layout)
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(name);
        layout->addWidget(edit);
        return edit;
    }

    QLineEdit *edit1;
    QFrame *panel;
    QLineEdit *edit2;
    QLineEdit *edit3;
    QCheckBox *check;
    QStringList log;
    bool failExit = false;
};

class FormFocusTest : public test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_form = std::make_unique<FocusForm>();
        showActive(m_form.get());
        m_form->setActiveControl(m_form->edit1);
        m_form->log.clear();
    }
    void TearDown() override
    {
        m_form.reset();
        UiTest::TearDown();
    }
    std::unique_ptr<FocusForm> m_form;
};

TEST_F(FormFocusTest, TabRunsTheExitOfTheControlLeftAndTheEnterOfContainersAndControl)
{
    QTest::keyClick(m_form->edit1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_form->edit2);
    EXPECT_EQ(m_form->activeControl(), m_form->edit2);
    EXPECT_EQ(m_form->log, QStringList({"edtInventario.exit", "Panel1.enter", "edit2.enter"}));

    // Inside the same container the container neither leaves nor enters.
    m_form->log.clear();
    QTest::keyClick(m_form->edit2, Qt::Key_Tab);
    EXPECT_EQ(m_form->log, QStringList({"edit2.exit", "edit3.enter"}));

    m_form->log.clear();
    m_form->selectNext();
    EXPECT_EQ(m_form->activeControl(), m_form->check);
    EXPECT_EQ(m_form->log, QStringList({"edit3.exit", "Panel1.exit", "cbCaixas.enter"}));
}

// A character filter sees typed characters only: the keys that type none (Tab, Shift+Tab,
// Delete, arrows, F-keys) reach the window's focus handling or the edit itself.
TEST_F(FormFocusTest, AKeyPressFilterSeesOnlyTypedCharacters)
{
    QStringList seen;
    onKeyPress(m_form->edit1, [&](QObject *, QChar &key) {
        seen << QString::number(key.unicode());
        if (!key.isDigit() && key != QChar(8))
            key = QChar(); // digits and Backspace only
    });
    QTest::keyClicks(m_form->edit1, "12a3");
    EXPECT_EQ(m_form->edit1->text(), "123");
    QTest::keyClick(m_form->edit1, Qt::Key_Home);
    QTest::keyClick(m_form->edit1, Qt::Key_Delete);
    QTest::keyClick(m_form->edit1, Qt::Key_Right);
    QTest::keyClick(m_form->edit1, Qt::Key_F5);
    EXPECT_EQ(m_form->edit1->text(), "23");
    QTest::keyClick(m_form->edit1, Qt::Key_Backspace);
    EXPECT_EQ(m_form->edit1->text(), "3");
    QTest::keyClick(m_form->edit1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_form->edit2);
    EXPECT_EQ(seen, QStringList({"49", "50", "97", "51", "8"})) << "no Delete, arrow, F-key or Tab";

    m_form->setActiveControl(m_form->edit1);
    QTest::keyClick(m_form->edit1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_form->check);
}

TEST_F(FormFocusTest, SettingTheActiveControlToNoneRunsTheExitAndLeavesNoFocus)
{
    m_form->setActiveControl(nullptr);
    EXPECT_EQ(m_form->log, QStringList{"edtInventario.exit"});
    EXPECT_EQ(m_form->activeControl(), nullptr);
    EXPECT_EQ(m_form->focusWidget(), nullptr);
    // Again: nothing left to exit.
    m_form->setActiveControl(nullptr);
    EXPECT_EQ(m_form->log, QStringList{"edtInventario.exit"});
    // With no active control the next control is the first one.
    m_form->selectNext();
    EXPECT_EQ(m_form->activeControl(), m_form->edit1);
    EXPECT_EQ(m_form->log.last(), "edtInventario.enter");
}

TEST_F(FormFocusTest, AnExitFailureReachesTheCallerOfSetActiveControlOrTheExceptionEvent)
{
    m_form->failExit = true;
    EXPECT_THROW(m_form->setActiveControl(nullptr), std::runtime_error);
    EXPECT_TRUE(m_errors.isEmpty());

    m_form->setActiveControl(m_form->check);
    m_form->log.clear();
    QTest::keyClick(m_form->check, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_form->log, QStringList{"cbCaixas.exit"});
    EXPECT_EQ(m_errors, QStringList{"'x' is not a valid floating point value"});
}

TEST_F(FormFocusTest, AModalDialogOpenedFromTheControlRunsNoExit)
{
    ModalResult result = mrNone;
    onKeyDown(m_form->edit1, [&](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3)
            return;
        Form lookup;
        auto *search = new QLineEdit(&lookup);
        search->setObjectName("Word_Search");
        queue([&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&lookup));
            EXPECT_EQ(QApplication::focusWidget(), search);
            lookup.setModalResult(mrOk);
        });
        result = lookup.showModal();
    });
    QTest::keyClick(m_form->edit1, Qt::Key_F3);
    EXPECT_EQ(result, mrOk);
    // The window manager gives the activation back (offscreen needs asking).
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), m_form->edit1);
    EXPECT_TRUE(m_form->log.isEmpty()) << m_form->log.join(", ").toStdString();
    EXPECT_EQ(m_form->activeControl(), m_form->edit1);

    // Tracking goes on as before.
    QTest::keyClick(m_form->edit1, Qt::Key_Tab);
    EXPECT_EQ(m_form->log.value(0), "edtInventario.exit");
}

} // namespace
