#include "uitestsupport.h"

#include "clipboard.h"
#include "formatsettings.h"
#include "hostfolder.h"
#include "moduleconventions.h"
#include "messagebox.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QWidget>

using namespace korax::ui;

namespace {

class ApplicationTest : public test::UiTest
{
};

TEST_F(ApplicationTest, RidesOnTheHostsQApplication)
{
    EXPECT_FALSE(m_app->ownsQApplication());
    EXPECT_EQ(Application::instance(), m_app.get());
    EXPECT_EQ(korax::runtime::exeDir(),
              QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator());
}

TEST_F(ApplicationTest, TheHiddenMainWindowIsCreatedOnDemandOnce)
{
    EXPECT_FALSE(m_app->hasMainWindow());
    QWidget *main = m_app->mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(m_app->hasMainWindow());
    EXPECT_EQ(m_app->mainWindow(), main);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(ApplicationTest, SetsTheModulesDateFormatAndLetsSeparatorsBeOverridden)
{
    EXPECT_EQ(korax::format::formatSettings().shortDateFormat, "dd/mm/yyyy");
    korax::runtime::overrideSeparators(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(korax::format::formatSettings().decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(korax::format::formatSettings().thousandSeparator, QLatin1Char('.'));
}

TEST_F(ApplicationTest, StandardDialogsCarryThePlatformCaptionsWhichCanBeSwitched)
{
    m_boxAnswer = mrYes;
    showWarning("Data/hora do servidor é muito diferente do computador local.");
    showInformation("done");
    EXPECT_TRUE(confirm("sure?"));
    messageBox("Informe o inventário para poder continuar!", kWarningCaption, MessageButtons::Ok,
               MessageIcon::Warning);
    const MessageDialogTexts saved = messageDialogTexts();
    messageDialogTexts().warning = "Advertencia";
    showWarning("x");
    messageDialogTexts() = saved;

    ASSERT_EQ(m_boxes.size(), 5u);
    const std::vector<std::tuple<QString, MessageIcon, MessageButtons>> expected = {
        {"Warning", MessageIcon::Warning, MessageButtons::Ok},
        {"Information", MessageIcon::Information, MessageButtons::Ok},
        {"Confirm", MessageIcon::Question, MessageButtons::YesNo},
        {".:: Advertência ::.", MessageIcon::Warning, MessageButtons::Ok},
        {"Advertencia", MessageIcon::Warning, MessageButtons::Ok},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_boxes[i].caption, std::get<0>(expected[i]));
        EXPECT_EQ(m_boxes[i].icon, std::get<1>(expected[i]));
        EXPECT_EQ(m_boxes[i].buttons, std::get<2>(expected[i]));
    }
    EXPECT_EQ(m_boxes[0].text, "Data/hora do servidor é muito diferente do computador local.");
}

TEST_F(ApplicationTest, ARealBoxReturnsTheButtonPressed)
{
    setMessageBoxHook(nullptr);
    queue([] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Confirm");
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text() == "&No")
                button->click();
        }
    });
    EXPECT_FALSE(confirm("Continuar?"));
}

TEST_F(ApplicationTest, ClipboardTextRoundTrips)
{
    setClipboardText("ORA-20001: erro\r\n");
    EXPECT_EQ(clipboardText(), "ORA-20001: erro\r\n");
}

} // namespace
