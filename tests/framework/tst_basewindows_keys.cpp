#include "basewindowtest.h"
#include "gridtestserver.h"

#include "C_Consult_Form5.h"
#include "C_Form5.h"
#include "clickbinding.h"
#include "controlevents.h"
#include "datagrid.h"

#include <korax/db/datasource.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A single-record window with two edits, a memo and a grid, recording its hooks.
class KeysWindow : public TF_Single_Form5
{
public:
    KeysWindow()
    {
        edtPrimeiro = new QLineEdit(this);
        edtSegundo = new QLineEdit(this);
        memo = new QPlainTextEdit(this);
        grid = new korax::ui::DataGrid(this);
        for (QWidget *control : {static_cast<QWidget *>(edtPrimeiro), static_cast<QWidget *>(edtSegundo),
                                 static_cast<QWidget *>(memo), static_cast<QWidget *>(grid)})
            clientLayout()->addWidget(control);
        resize(500, 400);
    }

    void FormCreate(QObject *sender) override
    {
        hooks << QStringLiteral("create");
        TF_Single_Form5::FormCreate(sender);
    }
    void FormShow(QObject *sender) override
    {
        hooks << QStringLiteral("show");
        TF_Single_Form5::FormShow(sender);
    }
    void FormDestroy(QObject *sender) override
    {
        if (destroyLog)
            *destroyLog << QStringLiteral("destroy");
        TF_Single_Form5::FormDestroy(sender);
    }

    QLineEdit *edtPrimeiro;
    QLineEdit *edtSegundo;
    QPlainTextEdit *memo;
    korax::ui::DataGrid *grid;
    QStringList hooks;
    QStringList *destroyLog = nullptr;
};

// A descendant whose close button does something else.
class NoCloseWindow : public TF_Single_Form5
{
public:
    void B_SairClick(QObject *) override { ++sairClicks; }
    int sairClicks = 0;
};

using BaseWindowKeysTest = BaseWindowTest;

TEST_F(BaseWindowKeysTest, enterInAnEditMovesOnAndTypesNothing)
{
    KeysWindow window;
    showActive(&window);
    window.setActiveControl(window.edtPrimeiro);
    window.edtPrimeiro->setText(QStringLiteral("abc"));
    QTest::keyClick(window.edtPrimeiro, Qt::Key_Return);
    EXPECT_EQ(window.activeControl(), window.edtSegundo);
    EXPECT_EQ(QApplication::focusWidget(), window.edtSegundo);
    EXPECT_EQ(window.edtPrimeiro->text(), QStringLiteral("abc"));
}

TEST_F(BaseWindowKeysTest, enterInAMemoStartsANewLine)
{
    KeysWindow window;
    showActive(&window);
    window.setActiveControl(window.memo);
    QTest::keyClicks(window.memo, QStringLiteral("um"));
    QTest::keyClick(window.memo, Qt::Key_Return);
    QTest::keyClicks(window.memo, QStringLiteral("dois"));
    EXPECT_EQ(window.memo->toPlainText(), QStringLiteral("um\ndois"));
    EXPECT_EQ(window.activeControl(), window.memo);
}

TEST_F(BaseWindowKeysTest, enterInAGridMovesToTheNextColumnAndWrapsOnTheSameRecord)
{
    auto query = GridTestServer::instance().query(GridTestServer::generatedRows(50));
    korax::db::DataSource source;
    source.setDataSet(query.get());
    KeysWindow window;
    window.grid->setDataSource(&source);
    query->open();
    query->next();
    showActive(&window);
    window.setActiveControl(window.grid);
    ASSERT_EQ(window.grid->columnCount(), 5);

    window.grid->setSelectedIndex(3);
    QTest::keyClick(window.grid, Qt::Key_Return);
    EXPECT_EQ(window.grid->selectedIndex(), 4);
    QTest::keyClick(window.grid, Qt::Key_Return);
    EXPECT_EQ(window.grid->selectedIndex(), 0);
    EXPECT_EQ(query->recNo(), 2);
    EXPECT_EQ(window.grid->currentIndex().row(), 1);
    EXPECT_EQ(window.activeControl(), window.grid);
}

TEST_F(BaseWindowKeysTest, escapeClosesThroughTheCloseButton)
{
    KeysWindow window;
    showActive(&window);
    window.setActiveControl(window.edtSegundo);
    QTest::keyClick(window.edtSegundo, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());

    // The close button itself does the same.
    showActive(&window);
    QTest::mouseClick(window.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(BaseWindowKeysTest, escapeRunsWhateverTheCloseButtonIsBoundTo)
{
    NoCloseWindow redefined;
    showActive(&redefined);
    QTest::keyClick(&redefined, Qt::Key_Escape);
    EXPECT_EQ(redefined.sairClicks, 1);
    EXPECT_TRUE(redefined.isVisible());

    KeysWindow rebound;
    int reboundClicks = 0;
    korax::ui::bindClick(rebound.B_Sair, [&](QObject *) { ++reboundClicks; });
    showActive(&rebound);
    rebound.setActiveControl(rebound.edtPrimeiro);
    QTest::keyClick(rebound.edtPrimeiro, Qt::Key_Escape);
    EXPECT_EQ(reboundClicks, 1);
    EXPECT_TRUE(rebound.isVisible());
}

TEST_F(BaseWindowKeysTest, creationShowAndDestroyHooksRunOnceEachInOrder)
{
    QStringList destroyLog;
    QPointer<KeysWindow> window = TF_Single_Form5::create<KeysWindow>();
    window->destroyLog = &destroyLog;
    EXPECT_EQ(window->hooks, QStringList{QStringLiteral("create")});
    showActive(window);
    EXPECT_EQ(window->hooks, (QStringList{QStringLiteral("create"), QStringLiteral("show")}));

    window->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(destroyLog, QStringList{QStringLiteral("destroy")});

    // A window nobody finished runs its creation hook before the first show.
    KeysWindow plain;
    showActive(&plain);
    EXPECT_EQ(plain.hooks, (QStringList{QStringLiteral("create"), QStringLiteral("show")}));
}

TEST_F(BaseWindowKeysTest, theConsultationToolBarHasItsButtonsInOrder)
{
    TF_Consult_Form5 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("F_Consult_Form5"));
    EXPECT_EQ(window.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const QList<QWidget *> order{window.B_Sair, window.ToolButton1, window.B_Localiza,
                                 window.b_detalhe, window.b_imprime, window.b_grafico};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(window.toolBarPosition(order[i]), i) << order[i]->objectName().toStdString();
    EXPECT_EQ(window.B_Localiza->text(), QStringLiteral("&Localizar"));
    EXPECT_EQ(window.b_grafico->text(), QStringLiteral("&Gráfico"));
    showActive(&window);
    EXPECT_FALSE(window.b_grafico->isVisible());
    EXPECT_TRUE(window.B_Localiza->isVisible());
    EXPECT_EQ(window.B_Sair->size(), QSize(65, 26));
}

TEST_F(BaseWindowKeysTest, localizaTakesTheFocusAwaySoTheEditsExitHandlerRuns)
{
    TF_Consult_Form5 window;
    auto *edit = new QLineEdit(&window);
    window.clientLayout()->addWidget(edit);
    int exits = 0;
    korax::ui::onExit(edit, [&](QObject *) { ++exits; });
    showActive(&window);
    window.setActiveControl(edit);
    QTest::mouseClick(window.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(window.activeControl(), nullptr);
}

} // namespace
