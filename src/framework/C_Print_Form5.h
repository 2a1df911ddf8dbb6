#pragma once

#include "automationobject.h"
#include "clickbinding.h"
#include "form.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <utility>

class QPrintDialog;
class QPrinter;
class QToolButton;

namespace Ui {
class TF_Print_Form5;
}
namespace korax::db {
class DataSet;
class Query;
}
namespace korax::i18n {
class LangDispatcher;
class WindowTranslator;
}
namespace korax::report {
struct Report;
}

// Root of every report window: the toolbar with "&Visualiza", "&Imprime" and "&Sair", the
// printer dialog, the translation of the toolbar, and the guard that keeps a second press of
// B_Visualiza or B_Imprime from starting the report again while it runs.
//
// A concrete window builds on it in its own constructor: it sets its own object name (the
// window caption's translation is keyed to this base's name, "F_Print_Form5"), builds its
// controls, binds its report handler to B_Visualiza and/or B_Imprime, and is then finished by
// FormCreate, which captures those bindings: create<T>() does both steps.
class TF_Print_Form5 : public korax::ui::Form
{
    Q_OBJECT

public:
    explicit TF_Print_Form5(QWidget *parent = nullptr);
    ~TF_Print_Form5() override;

    // Builds a window of this family and runs its creation handler once it is complete.
    template<typename Window, typename... Args>
    static Window *create(Args &&...args)
    {
        auto *window = new Window(std::forward<Args>(args)...);
        window->finishCreate();
        return window;
    }
    // Runs FormCreate once; a window that nobody finished runs it before its first show.
    void finishCreate();

    // The shared translation dispatcher the toolbar's captions follow; null shows Portuguese.
    void setLangDispatcher(korax::i18n::LangDispatcher *dispatcher);
    korax::i18n::LangDispatcher *langDispatcher() const;
    korax::i18n::WindowTranslator *siLang_F_Print_Form5() const { return m_siLang; }

    // Printer choice and set-up, with page-range selection.
    QPrintDialog *PrintDialog1();

    QToolButton *B_Visualiza() const;
    QToolButton *B_Imprime() const;
    QToolButton *B_Exportar() const;
    QToolButton *B_Envia() const;
    QToolButton *B_Sair() const;

    // Handlers; a concrete window may redefine them (FormCreate must chain to this one).
    virtual void FormCreate(QObject *sender);
    virtual void FormShow(QObject *sender);
    virtual void FormKeyPress(QObject *sender, QChar &key);
    virtual void B_VisualizaClick(QObject *sender);
    virtual void B_ImprimeClick(QObject *sender);
    virtual void B_SairClick(QObject *sender);
    virtual void ToolButton6Click(QObject *sender);
    virtual void B_ConfiguraClick(QObject *sender);
    // Shows the report in a preview window and releases the window afterwards.
    void Preview(QObject *sender, korax::report::Report *report);

    // Every row of the query into an xlsx file at caminho (overwritten without a question),
    // then the offer to open it; any failure is one information box and goes no further.
    void exportar_excel2(korax::db::DataSet *Q_Registro, const QString &caminho);
    // The leading NumeroTotalColunas fields (0: all) into a new workbook of the spreadsheet
    // application, saved as caminho. Failures of the application propagate.
    void exportar_excel(korax::db::DataSet *Q_Registro, const QString &caminho, qint32 NumeroTotalColunas);
    // The report through its PDF device into caminho; the report keeps that device, file name
    // and the print dialog switched off afterwards.
    void exportar_pdf(korax::report::Report *ppRelatorio, const QString &caminho);
    // The export dialog on the query and the report, modal, released when it closes.
    void exportar_relatorio(korax::db::DataSet *Q_Registro, korax::report::Report *ppRelatorio,
                            qint32 NumeroTotalColunas);
    // The URL the office suite is given for a file.
    static QString openOfficeUrl(const QString &arquivo);

    // Slots for descendants; this class never uses them.
    korax::db::Query *MainTable = nullptr;
    korax::report::Report *ppRelatorio = nullptr;
    qint32 QuantidadeColunas = 0;
    qint32 forma_exportar = 0;
    QString caminho;

protected:
    // The one way a report reaches the preview window: owned by `owner`, or by the
    // application when there is none, and released once Execute returns or fails.
    void showPreview(korax::report::Report *report, QWidget *owner);

    void formKeyPress(QChar &key) override;
    void formShow() override;
    void showEvent(QShowEvent *event) override;

private:
    void VisualizaProtegido(QObject *sender);
    void ImprimeProtegido(QObject *sender);
    void runProtected(QObject *sender, const korax::ui::ClickHandler &handler);
    void updateMessageBoxTexts();
    // Opens an exported file: the spreadsheet application, else the office suite, else a warning.
    void abrir_planilha(const QString &arquivo);
    void abrir_excel(const QString &arquivo);
    void abrir_openoffice(const QString &arquivo);

    std::unique_ptr<Ui::TF_Print_Form5> m_ui;
    korax::i18n::WindowTranslator *m_siLang = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog *m_printDialog = nullptr;
    QMetaObject::Connection m_languageConnection;
    bool m_sizeFixed = false;
    bool m_created = false;

    bool BotaoClicado = false;
    korax::ui::ClickHandler EventoVisualizaFilho;
    korax::ui::ClickHandler EventoImprimeFilho;
    // The applications that opened an exported file; they stay open for the user.
    korax::office::AutomationObject ExcelApp;
    korax::office::AutomationObject OpenOffice;
    korax::office::AutomationObject OpenDesktop;
    korax::office::AutomationObject DocOpenOffice;
};

// The latest window of this class created through its instance slot.
extern QPointer<TF_Print_Form5> F_Print_Form5;
