#include "C_Print_Form5.h"

#include "datagrid.h"
#include "ui_C_Print_Form5.h"

#include "U_Preview.h"

#include "abort.h"
#include "application.h"
#include "controlstyle.h"
#include "langdispatcher.h"
#include "messagebox.h"
#include "messageboxtexts.h"
#include "translationtable.h"
#include "windowtranslator.h"

#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTableView>
#include <QTextEdit>

QPointer<TF_Print_Form5> F_Print_Form5;

namespace {

// Portuguese, Spanish, English. The caption entry is keyed to this base window's own name,
// so a concrete report window keeps its caption.
korax::i18n::TranslationTable printFormTranslations()
{
    using korax::i18n::MessageBoxTexts;
    korax::i18n::TranslationTable table;
    table.add(QStringLiteral("F_Print_Form5"), QStringLiteral("Caption"),
              {QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report")});
    table.add(QStringLiteral("B_Visualiza"), QStringLiteral("Caption"),
              {QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View")});
    table.add(QStringLiteral("B_Imprime"), QStringLiteral("Caption"),
              {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
    table.add(QStringLiteral("B_Envia"), QStringLiteral("Caption"),
              {QStringLiteral("&Envia"), QStringLiteral("&Envia"), QStringLiteral("&Send")});
    table.add(QStringLiteral("B_Sair"), QStringLiteral("Caption"),
              {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    table.add(QStringLiteral("B_Visualiza"), QStringLiteral("Hint"),
              {QStringLiteral("Exibir o relatório em vídeo"), QStringLiteral("Vea el informe en video"),
               QStringLiteral("View the report on video")});
    table.add(QStringLiteral("B_Imprime"), QStringLiteral("Hint"),
              {QStringLiteral("Imprimir o relatório"), QStringLiteral("Imprimir el informe"),
               QStringLiteral("Print the report")});
    table.add(QStringLiteral("B_Envia"), QStringLiteral("Hint"),
              {QStringLiteral("Enviar E-mail"), QStringLiteral("Enviar correo"), QStringLiteral("Send E-mail")});
    table.add(QStringLiteral("B_Sair"), QStringLiteral("Hint"),
              {QStringLiteral("Fechar a janela"), QStringLiteral("Cierre la ventana"),
               QStringLiteral("Close the window")});
    table.setMessageBoxTexts(1, MessageBoxTexts::english());
    table.setMessageBoxTexts(2, MessageBoxTexts::spanish());
    table.setMessageBoxTexts(3, MessageBoxTexts::english());
    return table;
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *parent)
    : korax::ui::Form(parent)
    , m_ui(std::make_unique<Ui::TF_Print_Form5>())
{
    m_ui->setupUi(this);
    korax::ui::applyControlStyles(this);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setPosition(Position::ScreenCenter);
    setKeyPreview(true);

    korax::ui::bindClick(m_ui->B_Visualiza, this, &TF_Print_Form5::B_VisualizaClick);
    korax::ui::bindClick(m_ui->B_Imprime, this, &TF_Print_Form5::B_ImprimeClick);
    korax::ui::bindClick(m_ui->B_Sair, this, &TF_Print_Form5::B_SairClick);

    m_siLang = new korax::i18n::WindowTranslator(this, printFormTranslations());
    m_siLang->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    // Driven by the module's shared dispatcher; an unbound window would put the message
    // boxes back into the design language.
    setLangDispatcher(korax::i18n::LangDispatcher::shared());
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::setLangDispatcher(korax::i18n::LangDispatcher *dispatcher)
{
    disconnect(m_languageConnection);
    m_siLang->setDispatcher(dispatcher);
    // After the translator's own connection, so the table has set the texts by then.
    if (dispatcher)
        m_languageConnection = connect(dispatcher, &korax::i18n::LangDispatcher::activeLanguageChanged, this,
                                       [this] { updateMessageBoxTexts(); });
    updateMessageBoxTexts();
}

korax::i18n::LangDispatcher *TF_Print_Form5::langDispatcher() const
{
    return m_siLang->dispatcher();
}

// The window framework's message boxes take their captions and buttons from the texts the
// translation table made current.
void TF_Print_Form5::updateMessageBoxTexts()
{
    using Texts = korax::i18n::MessageBoxTexts;
    const Texts &texts = Texts::current();
    korax::ui::MessageDialogTexts &boxes = korax::ui::messageDialogTexts();
    boxes.warning = texts.text(Texts::Warning);
    boxes.error = texts.text(Texts::Error);
    boxes.information = texts.text(Texts::Information);
    boxes.confirm = texts.text(Texts::Confirm);
    boxes.ok = texts.text(Texts::OK);
    boxes.cancel = texts.text(Texts::Cancel);
    boxes.yes = texts.text(Texts::Yes);
    boxes.no = texts.text(Texts::No);
}

QPrintDialog *TF_Print_Form5::PrintDialog1()
{
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return m_printDialog;
}

QToolButton *TF_Print_Form5::B_Visualiza() const { return m_ui->B_Visualiza; }
QToolButton *TF_Print_Form5::B_Imprime() const { return m_ui->B_Imprime; }
QToolButton *TF_Print_Form5::B_Exportar() const { return m_ui->B_Exportar; }
QToolButton *TF_Print_Form5::B_Envia() const { return m_ui->B_Envia; }
QToolButton *TF_Print_Form5::B_Sair() const { return m_ui->B_Sair; }

void TF_Print_Form5::finishCreate()
{
    if (m_created)
        return;
    m_created = true;
    FormCreate(this);
}

void TF_Print_Form5::FormCreate(QObject *)
{
    processMessages();
    EventoVisualizaFilho = korax::ui::clickHandler(m_ui->B_Visualiza);
    EventoImprimeFilho = korax::ui::clickHandler(m_ui->B_Imprime);
    korax::ui::bindClick(m_ui->B_Visualiza, this, &TF_Print_Form5::VisualizaProtegido);
    korax::ui::bindClick(m_ui->B_Imprime, this, &TF_Print_Form5::ImprimeProtegido);
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(QObject *) {}

void TF_Print_Form5::FormKeyPress(QObject *, QChar &key)
{
    if (key != QChar(13))
        return;
    QWidget *control = activeControl() ? activeControl() : focusWidget();
    if (auto *grid = qobject_cast<QTableView *>(control)) {
        // A data grid: next column, the last wraps to the first; the record stays and the
        // key still reaches the grid.
        if (QAbstractItemModel *model = grid->model(); model && grid->currentIndex().isValid()) {
            const QModelIndex current = grid->currentIndex();
            const int next = korax::ui::nextShownColumn(*grid, current.column());
            if (next >= 0)
                grid->setCurrentIndex(model->index(current.row(), next));
        }
        return;
    }
    if (qobject_cast<QPlainTextEdit *>(control) || qobject_cast<QTextEdit *>(control))
        return;
    key = QChar();
    selectNext();
}

void TF_Print_Form5::B_VisualizaClick(QObject *) {}

void TF_Print_Form5::B_ImprimeClick(QObject *) {}

void TF_Print_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject *)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject *)
{
    PrintDialog1()->exec();
}

void TF_Print_Form5::Preview(QObject *, korax::report::Report *report)
{
    showPreview(report, nullptr);
}

void TF_Print_Form5::showPreview(korax::report::Report *report, QWidget *owner)
{
    auto *preview = new TF_Preview(owner);
    if (auto *app = korax::ui::Application::instance(); app && !owner)
        app->own(preview);
    F_Preview = preview;
    const auto release = qScopeGuard([preview] { preview->release(); });
    preview->Execute(report);
}

void TF_Print_Form5::VisualizaProtegido(QObject *sender)
{
    runProtected(sender, EventoVisualizaFilho);
}

void TF_Print_Form5::ImprimeProtegido(QObject *sender)
{
    runProtected(sender, EventoImprimeFilho);
}

void TF_Print_Form5::runProtected(QObject *sender, const korax::ui::ClickHandler &handler)
{
    // The focused parameter control commits its edit and runs its exit handler first.
    setActiveControl(nullptr);
    // A report that pumps messages can receive another press of its own button.
    if (BotaoClicado)
        korax::ui::abortSilently();
    const QScopedValueRollback busy(BotaoClicado, true);
    if (handler)
        handler(sender);
}

void TF_Print_Form5::formKeyPress(QChar &key)
{
    FormKeyPress(this, key);
}

void TF_Print_Form5::formShow()
{
    finishCreate();
    FormShow(this);
}

void TF_Print_Form5::showEvent(QShowEvent *event)
{
    // Fixed single border, at the size the concrete window gave itself.
    if (!m_sizeFixed && !event->spontaneous()) {
        setFixedBorder(true);
        m_sizeFixed = true;
    }
    korax::ui::Form::showEvent(event);
}
