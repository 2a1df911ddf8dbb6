#include "accessiblenames.h"
#include "form.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <gtest/gtest.h>

using korax::ui::Form;
using korax::ui::nameControlsForScreenReaders;

TEST(AccessibleNames, EveryKeyboardControlGetsANameAScreenReaderCanSay)
{
    Form window;
    window.setWindowTitle("Pesquisa");
    auto *label = new QLabel("Inventário:", &window);
    label->setGeometry(10, 10, 60, 16);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(80, 8, 90, 21);
    auto *farLabel = new QLabel("Data", &window);
    farLabel->setGeometry(10, 60, 60, 16);
    auto *magnifier = new QToolButton(&window);
    magnifier->setGeometry(175, 8, 20, 20);
    magnifier->setFocusPolicy(Qt::NoFocus); // a flat button still has its hint said
    magnifier->setToolTip("Ir para a página ...");
    auto *sair = new QToolButton(&window);
    sair->setFocusPolicy(Qt::StrongFocus);
    sair->setText("&Sair");
    auto *ampersand = new QToolButton(&window);
    ampersand->setFocusPolicy(Qt::StrongFocus);
    ampersand->setText("P&&D");
    auto *list = new QListView(&window);
    list->setGeometry(10, 100, 200, 100);
    auto *own = new QLineEdit(&window);
    own->setAccessibleName("Nome próprio");
    auto *unreachable = new QLabel("só texto", &window);

    window.show();
    EXPECT_EQ(edit->accessibleName(), "Inventário");
    EXPECT_EQ(magnifier->accessibleName(), "Ir para a página");
    EXPECT_EQ(sair->accessibleName(), "Sair");
    EXPECT_EQ(ampersand->accessibleName(), "P&D");
    EXPECT_EQ(list->accessibleName(), "Pesquisa");
    EXPECT_EQ(own->accessibleName(), "Nome próprio");
    EXPECT_TRUE(unreachable->accessibleName().isEmpty());

    // A language switch changes the texts; the names given follow, the window's own stay.
    label->setText("Inventory:");
    sair->setText("&Exit");
    nameControlsForScreenReaders(&window);
    EXPECT_EQ(edit->accessibleName(), "Inventory");
    EXPECT_EQ(sair->accessibleName(), "Exit");
    EXPECT_EQ(own->accessibleName(), "Nome próprio");
}
