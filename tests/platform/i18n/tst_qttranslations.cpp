#include "langdispatcher.h"
#include "printdialogtexts.h"
#include "qttranslations.h"

#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

#include "qstringprinter.h"

using korax::i18n::LangDispatcher;
using korax::i18n::QtTranslations;

namespace {

QStringList printDialogButtons()
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    QStringList texts;
    for (const QPushButton *button : dialog.findChildren<QPushButton *>())
        texts << button->text();
    return texts;
}

QStringList editMenu()
{
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

// Qt's own dialogs and menus follow the module's language, and go back to Qt's English
// when the language is English or the follower is gone.
TEST(QtTranslations, QtsOwnDialogsAndMenusFollowTheActiveLanguage)
{
    struct Step
    {
        int language;
        const char *locale;
        const char *print;
        const char *cancel;
        const char *undo;
    };
    const Step steps[] = {
        {1, "pt_BR", "&Imprimir", "Cancelar", "&Desfazer"},
        {2, "es", "Im&primir", "Cancelar", "&Deshacer"},
        {3, "", "&Print", "Cancel", "&Undo"},
        {1, "pt_BR", "&Imprimir", "Cancelar", "&Desfazer"},
    };
    auto dispatcher = std::make_unique<LangDispatcher>();
    auto *follower = new QtTranslations(dispatcher.get());
    for (const Step &s : steps) {
        SCOPED_TRACE(s.language);
        dispatcher->setActiveLanguage(s.language);
        EXPECT_EQ(follower->installedLocale(), QString(s.locale));
        const QStringList buttons = printDialogButtons();
        EXPECT_TRUE(buttons.contains(s.print)) << buttons.join(", ").toStdString();
        EXPECT_TRUE(buttons.contains(s.cancel)) << buttons.join(", ").toStdString();
        EXPECT_TRUE(editMenu().contains(s.undo)) << editMenu().join(", ").toStdString();
    }
    dispatcher.reset();
    EXPECT_TRUE(printDialogButtons().contains("&Print"));
    EXPECT_TRUE(editMenu().contains("&Undo"));
}

TEST(QtTranslations, KnowsTheModulesLanguages)
{
    EXPECT_EQ(QtTranslations::localeOf("Portuguese"), "pt_BR");
    EXPECT_EQ(QtTranslations::localeOf("Spanish"), "es");
    EXPECT_EQ(QtTranslations::localeOf("English"), "");
    EXPECT_EQ(QtTranslations::localeOf("Klingon"), "");
}

} // namespace

// The report engine's print dialog is the module's own: its title, labels and messages
// follow the active language with Qt's texts.
TEST(QtTranslations, ThePrintDialogsTextsFollowTheActiveLanguage)
{
    using korax::i18n::PrintDialogTexts;
    struct Step
    {
        int language;
        const char *title;
        const char *printer;
        const char *stopped;
    };
    const Step steps[] = {
        {3, "Print", "&Printer:", "is stopped"},
        {2, "Imprimir", "&Impresora:", "está detenida"},
        {1, "Imprimir", "&Impressora:", "está parada"},
        {3, "Print", "&Printer:", "is stopped"},
    };
    auto dispatcher = std::make_unique<LangDispatcher>();
    new QtTranslations(dispatcher.get());
    for (const Step &s : steps) {
        SCOPED_TRACE(s.language);
        dispatcher->setActiveLanguage(s.language);
        const PrintDialogTexts &texts = PrintDialogTexts::current();
        EXPECT_EQ(texts.title, QString::fromUtf8(s.title));
        EXPECT_EQ(texts.printer, QString::fromUtf8(s.printer));
        EXPECT_TRUE(texts.stopped.contains(QString::fromUtf8(s.stopped))) << texts.stopped.toStdString();
    }
    dispatcher.reset();
    PrintDialogTexts::current() = PrintDialogTexts::portuguese();
}
