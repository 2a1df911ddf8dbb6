#include "langdispatcher.h"
#include "messageboxtexts.h"
#include "translationtable.h"
#include "windowtranslator.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "qstringprinter.h"

using namespace korax::i18n;

namespace {

// A print window's toolbar as the translations know it.
TranslationTable printWindowTable()
{
    TranslationTable t;
    t.add("F_Print_Form5", "Caption", {"Relatorio", "Reporte", "Report"});
    t.add("B_Visualiza", "Caption", {"&Visualiza", "&Ver", "&View"});
    t.add("B_Visualiza", "Hint", {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"});
    t.add("B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"});
    t.add("B_Sair", "Hint", {"Fechar a janela", "", "Close the window"});
    t.add("B_Envia", "Caption", {"&Envia", "&Envia", "&Send"});
    t.add("GroupBox1", "Caption", {"Opções", "Opciones", "Options"});
    t.add("Label1", "Caption", {"Inventário", "Inventario", "Inventory"});
    t.add("Label1", "wordWrap", {"false", "true", "true"});
    t.add("actFechar", "Hint", {"Fecha", "Cierra", "Closes"});
    t.setMessageBoxTexts(1, MessageBoxTexts::english());
    t.setMessageBoxTexts(2, MessageBoxTexts::spanish());
    t.setMessageBoxTexts(3, MessageBoxTexts::english());
    return t;
}

struct Window
{
    QWidget widget;
    QToolButton *visualiza;
    QPushButton *sair;
    QGroupBox *group;
    QLabel *label;
    QAction *action;

    explicit Window(const QString &name)
    {
        widget.setObjectName(name);
        auto *layout = new QVBoxLayout(&widget);
        visualiza = new QToolButton(&widget);
        visualiza->setObjectName("B_Visualiza");
        group = new QGroupBox(&widget);
        group->setObjectName("GroupBox1");
        sair = new QPushButton(group); // nested below another control
        sair->setObjectName("B_Sair");
        label = new QLabel(&widget);
        label->setObjectName("Label1");
        action = new QAction(&widget);
        action->setObjectName("actFechar");
        layout->addWidget(visualiza);
        layout->addWidget(group);
        layout->addWidget(label);
    }
};

TEST(WindowTranslator, followsTheDispatcherAcrossAllLanguages)
{
    LangDispatcher dispatcher;
    Window w("F_Print_Form5");
    auto *translator = new WindowTranslator(&w.widget, printWindowTable(), &dispatcher);

    struct Expect { int language; const char *title, *view, *viewHint, *exit, *exitHint, *group, *label, *actionHint, *yes; bool wrap; };
    const Expect table[] = {
        {1, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Sair", "Fechar a janela", "Opções", "Inventário", "Fecha", "&Yes", false},
        {3, "Report", "&View", "View the report on video", "E&xit", "Close the window", "Options", "Inventory", "Closes", "&Yes", true},
        // A missing Spanish text falls back to the design language.
        {2, "Reporte", "&Ver", "Vea el informe en video", "&Salir", "Fechar a janela", "Opciones", "Inventario", "Cierra", "&Sí", true},
        {1, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Sair", "Fechar a janela", "Opções", "Inventário", "Fecha", "&Yes", false},
    };
    for (const Expect &e : table) {
        dispatcher.setActiveLanguage(e.language);
        SCOPED_TRACE(e.language);
        EXPECT_EQ(translator->appliedLanguage(), e.language);
        EXPECT_EQ(w.widget.windowTitle(), QString::fromUtf8(e.title));
        EXPECT_EQ(w.visualiza->text(), QString::fromUtf8(e.view));
        EXPECT_EQ(w.visualiza->toolTip(), QString::fromUtf8(e.viewHint));
        EXPECT_EQ(w.sair->text(), QString::fromUtf8(e.exit));
        EXPECT_EQ(w.sair->toolTip(), QString::fromUtf8(e.exitHint));
        EXPECT_EQ(w.group->title(), QString::fromUtf8(e.group));
        EXPECT_EQ(w.label->text(), QString::fromUtf8(e.label));
        EXPECT_EQ(w.label->wordWrap(), e.wrap);
        EXPECT_EQ(w.action->toolTip(), QString::fromUtf8(e.actionHint));
        EXPECT_EQ(MessageBoxTexts::current().text(MessageBoxTexts::Yes), QString::fromUtf8(e.yes));
    }
}

TEST(WindowTranslator, appliesAtOnceAndLeavesAnotherWindowsCaptionAlone)
{
    LangDispatcher dispatcher;
    dispatcher.setActiveLanguage(3);
    // A derived report window: its own name, no B_Envia.
    Window w("F_RSumarioInventarioFisico");
    w.widget.setWindowTitle("Relatório - Sumário de Inventário");
    new WindowTranslator(&w.widget, printWindowTable(), &dispatcher);
    EXPECT_EQ(w.visualiza->text(), QStringLiteral("&View"));
    EXPECT_EQ(w.widget.windowTitle(), QStringLiteral("Relatório - Sumário de Inventário"));
    dispatcher.setActiveLanguage(1);
}

TEST(WindowTranslator, withoutDispatcherShowsTheDesignLanguageAndStopsFollowingAReleasedOne)
{
    Window w("F_Print_Form5");
    WindowTranslator *translator = nullptr;
    {
        LangDispatcher dispatcher;
        dispatcher.setActiveLanguage(2);
        translator = new WindowTranslator(&w.widget, printWindowTable(), &dispatcher);
        EXPECT_EQ(w.sair->text(), QStringLiteral("&Salir"));
    }
    EXPECT_EQ(translator->dispatcher(), nullptr);
    translator->apply();
    EXPECT_EQ(w.sair->text(), QStringLiteral("&Sair"));
    // The translator goes with its window.
    QPointer<WindowTranslator> guard(translator);
    {
        auto *other = new QWidget;
        auto *t2 = new WindowTranslator(other, printWindowTable());
        guard = t2;
        delete other;
    }
    EXPECT_TRUE(guard.isNull());
}

TEST(TranslationTable, refusesEntriesWithoutTheDesignText)
{
    TranslationTable t;
    EXPECT_THROW(t.add("B_Sair", "Caption", {}), std::invalid_argument);
    EXPECT_THROW(t.add("", "Caption", {"x"}), std::invalid_argument);
    EXPECT_THROW(t.add("B_Sair", "Caption", {"", "Salir"}), std::invalid_argument);
    t.add("B_Sair", "Caption", {"&Sair"});
    t.add("B_Sair", "caption", {"&Fechar"}); // same property, later entry wins
    EXPECT_EQ(t.entries().size(), 1);
    EXPECT_EQ(t.text("B_Sair", "Caption", 3), QStringLiteral("&Fechar"));
}

TEST(MessageBoxTexts, givesTheStandardButtonsAndCaptionsTheirTexts)
{
    QMessageBox box(QMessageBox::Question, "x", "y",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll | QMessageBox::NoToAll);
    const MessageBoxTexts es = MessageBoxTexts::spanish();
    es.applyTo(box);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sí"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&No"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(box.button(QMessageBox::YesToAll)->text(), QStringLiteral("Sí &a todo"));
    EXPECT_EQ(box.button(QMessageBox::NoToAll)->text(), QStringLiteral("N&o a todo"));
    EXPECT_EQ(es.captionFor(QMessageBox::Warning), QStringLiteral("Advertencia"));
    EXPECT_EQ(es.captionFor(QMessageBox::Information), QStringLiteral("Información"));
    EXPECT_EQ(es.captionFor(QMessageBox::Question), QStringLiteral("Confirmar"));
    EXPECT_EQ(MessageBoxTexts::english().captionFor(QMessageBox::Critical), QStringLiteral("Error"));
    EXPECT_EQ(es.text(MessageBoxTexts::Ignore), QStringLiteral("&Pasar por alto"));
    EXPECT_EQ(es.text(MessageBoxTexts::Help), QStringLiteral("&Ayudar"));
}

} // namespace
