#include "uitestsupport.h"

#include "clickbinding.h"
#include "contextmenu.h"
#include "controlevents.h"
#include "form.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QStyleOptionMenuItem>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace korax::ui;

namespace {

// Records every stage a key passes; one stage may consume it.
class KeyLogForm : public Form
{
public:
    KeyLogForm()
    {
        auto *layout = new QVBoxLayout(this);
        panel = new QFrame(this);
        panel->setObjectName("Panel1");
        auto *panelLayout = new QVBoxLayout(panel);
        editInside = new QLineEdit(panel);
        editInside->setObjectName("Word_Search");
        panelLayout->addWidget(editInside);
        editOutside = new QLineEdit(this);
        editOutside->setObjectName("edtInventario");
        button = new QPushButton("&OK", this);
        button->setDefault(true);
        layout->addWidget(panel);
        layout->addWidget(editOutside);
        layout->addWidget(button);
        setKeyPreview(true);
        for (QLineEdit *edit : {editInside, editOutside}) {
            onKeyDown(edit, [this](QObject *sender, int &key, Qt::KeyboardModifiers) {
                log << sender->objectName() + ".keyDown";
                if (consumeAt == "controlKeyDown")
                    key = 0;
            });
            onKeyPress(edit, [this](QObject *sender, QChar &key) {
                log << sender->objectName() + ".keyPress";
                if (consumeAt == "controlKeyPress")
                    key = QChar();
            });
        }
    }

    QFrame *panel;
    QLineEdit *editInside;
    QLineEdit *editOutside;
    QPushButton *button;
    QStringList log;
    QString consumeAt;

protected:
    void formKeyDown(int &key, Qt::KeyboardModifiers) override
    {
        log << "formKeyDown";
        if (consumeAt == "formKeyDown")
            key = 0;
    }
    void formKeyPress(QChar &key) override
    {
        log << "formKeyPress";
        if (consumeAt == "formKeyPress")
            key = QChar();
    }
};

class FormKeysTest : public test::UiTest
{
};

TEST_F(FormKeysTest, TheWindowSeesAKeyBeforeTheControlAndAnyStageMayConsumeIt)
{
    struct Case
    {
        QString consumeAt;
        QStringList expectedLog;
        QString expectedText;
    };
    const QStringList all = {"formKeyDown", "edtInventario.keyDown", "formKeyPress",
                             "edtInventario.keyPress"};
    const std::vector<Case> cases = {
        {"", all, "a"},
        {"formKeyDown", all.mid(0, 1), ""},
        {"controlKeyDown", all.mid(0, 2), ""},
        {"formKeyPress", all.mid(0, 3), ""},
        {"controlKeyPress", all, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.consumeAt.toStdString());
        KeyLogForm form;
        showActive(&form);
        form.setActiveControl(form.editOutside);
        form.consumeAt = c.consumeAt;
        QTest::keyClick(form.editOutside, Qt::Key_A);
        EXPECT_EQ(form.log, c.expectedLog);
        EXPECT_EQ(form.editOutside->text(), c.expectedText);
    }
}

TEST_F(FormKeysTest, KeysWithoutACharacterSkipTheKeyPressStages)
{
    KeyLogForm form;
    showActive(&form);
    form.setActiveControl(form.editOutside);
    QTest::keyClick(form.editOutside, Qt::Key_F3);
    EXPECT_EQ(form.log, QStringList({"formKeyDown", "edtInventario.keyDown"}));
    form.log.clear();
    form.setKeyPreview(false);
    QTest::keyClick(form.editOutside, Qt::Key_B);
    EXPECT_EQ(form.log, QStringList({"edtInventario.keyDown", "edtInventario.keyPress"}));
}

TEST_F(FormKeysTest, EscAndEnterDoNothingByThemselves)
{
    KeyLogForm form;
    int clicks = 0;
    QObject::connect(form.button, &QPushButton::clicked, [&] { ++clicks; });
    showActive(&form);
    for (QWidget *focus : {static_cast<QWidget *>(form.editOutside),
                           static_cast<QWidget *>(form.button)}) {
        form.setActiveControl(focus);
        QTest::keyClick(focus, Qt::Key_Escape);
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(clicks, 0);
    }
    EXPECT_EQ(form.result(), 0);
}

TEST_F(FormKeysTest, AContextMenuShortcutActsInsideItsOwnerNearestOwnerFirst)
{
    struct Case
    {
        const char *name;
        bool focusInside;
        Qt::Key key;
        bool searchEnabled;
        QStringList expectedLog;
    };
    const std::vector<Case> cases = {
        {"Enter inside the panel belongs to its menu", true, Qt::Key_Return, true,
         {"Localizar1"}},
        {"keypad Enter is Enter", true, Qt::Key_Enter, true, {"Localizar1"}},
        {"Enter outside the panel accepts", false, Qt::Key_Return, true, {"OK1"}},
        {"F3 inside the panel reaches the window's menu", true, Qt::Key_F3, true,
         {"Pesquisar1"}},
        {"Esc anywhere cancels", false, Qt::Key_Escape, true, {"Cancela1"}},
        {"a disabled item's shortcut does nothing", false, Qt::Key_F3, false,
         {"formKeyDown", "edtInventario.keyDown"}},
        {"a key no menu holds goes on to the window", true, Qt::Key_F4, true,
         {"formKeyDown", "Word_Search.keyDown"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyLogForm form;
        auto *panelMenu = new ContextMenu("PopupMenu2", &form);
        bindClick(panelMenu->addItem("Localizar1", "Localizar", Qt::Key_Return),
                  [&](QObject *) { form.log << "Localizar1"; });
        panelMenu->attachTo(form.panel);
        auto *formMenu = new ContextMenu("PopupMenu1", &form);
        QAction *search = formMenu->addItem("Pesquisar1", "&Localizar", Qt::Key_F3);
        bindClick(search, [&](QObject *sender) {
            EXPECT_EQ(sender, search);
            form.log << "Pesquisar1";
        });
        formMenu->addSeparatorItem("N1");
        bindClick(formMenu->addItem("OK1", "OK", Qt::Key_Return),
                  [&](QObject *) { form.log << "OK1"; });
        bindClick(formMenu->addItem("Cancela1", "Cancela", Qt::Key_Escape),
                  [&](QObject *) { form.log << "Cancela1"; });
        formMenu->attachTo(&form);
        search->setEnabled(c.searchEnabled);

        showActive(&form);
        QLineEdit *edit = c.focusInside ? form.editInside : form.editOutside;
        form.setActiveControl(edit);
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(form.log, c.expectedLog);
        EXPECT_EQ(ContextMenu::of(form.panel), panelMenu);
        EXPECT_EQ(ContextMenu::of(&form), formMenu);
    }
}

TEST_F(FormKeysTest, AFailingShortcutHandlerIsReportedAndSpendsTheKey)
{
    KeyLogForm form;
    auto *menu = new ContextMenu("PopupMenu1", &form);
    bindClick(menu->addItem("OK1", "OK", Qt::Key_Return),
              [](QObject *) { throw std::runtime_error("no row"); });
    menu->attachTo(&form);
    showActive(&form);
    form.setActiveControl(form.editOutside);
    QTest::keyClick(form.editOutside, Qt::Key_Return);
    EXPECT_EQ(m_errors, QStringList{"no row"});
    EXPECT_TRUE(form.log.isEmpty());
}

// The menu as it is drawn: the style option of each item, which carries its shortcut's label.
class DrawnMenu : public ContextMenu
{
public:
    using ContextMenu::ContextMenu;
    QString drawnText(const QAction *action) const
    {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option.text;
    }
};

TEST_F(FormKeysTest, AMenuNamesReturnEnterAsThePlantsKeyboardsDo)
{
    const struct
    {
        QKeySequence shortcut;
        const char *label;
    } cases[] = {
        {QKeySequence(Qt::Key_Return), "Enter"},
        {QKeySequence(Qt::Key_Enter), "Enter"},
        {QKeySequence(Qt::CTRL | Qt::Key_Return), "Ctrl+Enter"},
        {QKeySequence(Qt::Key_F3), "F3"},
        {QKeySequence(Qt::Key_Escape), "Esc"},
        {QKeySequence(Qt::CTRL | Qt::Key_C), "Ctrl+C"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContextMenu::shortcutLabel(c.shortcut), QString::fromUtf8(c.label)) << c.label;

    KeyLogForm form;
    auto *menu = new DrawnMenu("PopupMenu1", &form);
    QAction *ok = menu->addItem("OK1", "OK", Qt::Key_Return);
    QAction *search = menu->addItem("Pesquisar2", "&Localizar", Qt::Key_Return);
    QAction *plain = menu->addItem("Nada", "Nada");
    menu->attachTo(&form);
    showActive(&form);
    // Shown by the user's right click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), form.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&form, &event);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_EQ(menu->drawnText(ok), QStringLiteral("OK\tEnter"));
    EXPECT_EQ(menu->drawnText(search), QStringLiteral("&Localizar\tEnter"));
    EXPECT_EQ(menu->drawnText(plain), QStringLiteral("Nada"));
    menu->close();
    // Its shortcut still acts on Return and on the keypad's Enter.
    int clicks = 0;
    bindClick(ok, [&](QObject *) { ++clicks; });
    form.setActiveControl(form.editOutside);
    QTest::keyClick(form.editOutside, Qt::Key_Return);
    QTest::keyClick(form.editOutside, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 2);
}

} // namespace
