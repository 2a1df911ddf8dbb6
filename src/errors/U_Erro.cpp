/*
 * Shows an exception to the user in one of two ways, chosen by a marker in its text. Without the
 * marker, the raw text goes to a query whose answer fills the memo, and the dialog runs modally;
 * the raw text is kept for the copy command. With it, one block records the inconsistencies, the
 * list window shows them if there are any, and another block clears them. Errors met on either
 * path go back to the caller of Translate.
 */
#include "U_Erro.h"
#include "ui_U_Erro.h"

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "erroartwork.h"
#include "errorsql.h"

#include "clickbinding.h"
#include "clipboard.h"
#include "contextmenu.h"
#include "controlstyle.h"

#include "korax/db/field.h"
#include "korax/db/param.h"
#include "korax/db/query.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

#include <memory>

TF_Erro *F_Erro = nullptr;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
const QByteArray kAccountingMarker = QByteArrayLiteral("CTB_ONLINE");
const QString kCrLf = QStringLiteral("\r\n");

// A one-statement block on "Data_Base", run on a query with no owner.
void runBlock(const QString &resource)
{
    korax::db::Query query;
    query.setDatabaseName(kDataBase);
    query.clearSql();
    query.addSqlLine(errorSqlJoined(resource));
    query.execSQL();
}

} // namespace

QByteArray exceptionBytes(const std::exception_ptr &error)
{
    // Rethrowing is how the content of an exception_ptr is reached, so the pointer must not be
    // null. The text is copied while the exception is still alive; a thrown object that is not a
    // std::exception gets the fixed text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QByteArray(e.what());
    } catch (...) {
        return QByteArrayLiteral("Unknown exception");
    }
}

TF_Erro::TF_Erro(QWidget *parent)
    : korax::ui::Form(parent), m_ui(std::make_unique<Ui::TF_Erro>())
{
    m_ui->setupUi(this);
    korax::ui::applyControlStyles(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setPosition(Position::ScreenCenter);
    setFont(korax::ui::windowFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    setPalette(colours);
    setAutoFillBackground(true);

    m_ui->Image1->setPixmap(korax::errors::erroBackground());
    m_ui->Image2->setPixmap(korax::errors::erroIcon());

    QPlainTextEdit *memo = m_ui->Memo1;
    QPalette memoColours = memo->palette();
    memoColours.setColor(QPalette::Text, korax::ui::navy());
    memoColours.setColor(QPalette::Base, Qt::white);
    memo->setPalette(memoColours);
    memo->setFont(korax::ui::windowFont());
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Read-only still shows the caret and takes the keys that copy and move.
    memo->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    memo->document()->setDocumentMargin(0);
    memo->setPlainText(QStringLiteral("\n"));

    QToolButton *ok = m_ui->SpeedButton1;
    QFont bold = korax::ui::windowFont();
    bold.setBold(true);
    ok->setFont(bold);

    PopupMenu1 = new korax::ui::ContextMenu(QStringLiteral("PopupMenu1"), this);
    Copiarinformaestcnicas1 = PopupMenu1->addItem(QStringLiteral("Copiarinformaestcnicas1"),
                                                  QStringLiteral("Copiar informações técnicas"));
    Fechar1 = PopupMenu1->addItem(QStringLiteral("Fechar1"), QStringLiteral("Fechar"),
                                  QKeySequence(Qt::Key_Return));
    PopupMenu1->attachTo(memo);

    // The button and the menu's Fechar share one handler, so both close the dialog with the same
    // result.
    korax::ui::bindClick(ok, this, &TF_Erro::SpeedButton1Click);
    korax::ui::bindClick(Copiarinformaestcnicas1, this, &TF_Erro::Copiarinformaestcnicas1Click);
    korax::ui::bindClick(Fechar1, this, &TF_Erro::SpeedButton1Click);

    memo->setFocus();
}

TF_Erro::~TF_Erro() = default;

QLabel *TF_Erro::Image1() const { return m_ui->Image1; }
QToolButton *TF_Erro::SpeedButton1() const { return m_ui->SpeedButton1; }
QLabel *TF_Erro::Image2() const { return m_ui->Image2; }
QPlainTextEdit *TF_Erro::Memo1() const { return m_ui->Memo1; }

QString TF_Erro::memoText() const
{
    // The memo separates lines by a bare line feed, so "a\nb" comes out as "a\r\nb".
    return m_ui->Memo1->toPlainText().replace(QLatin1Char('\n'), kCrLf);
}

QString TF_Erro::technicalInformation() const
{
    // The empty string makes the blank line between the two parts. Every line gets a CR LF, the
    // last one too.
    const QStringList lines{QStringLiteral("****** Mensagem Exibida ******"), memoText(), QString(),
                            QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString &line : lines)
        text += line + kCrLf;
    return text;
}

void TF_Erro::Translate(QObject *, std::exception_ptr E)
{
    const QByteArray message = exceptionBytes(E);
    // Compares bytes, with case, anywhere in the text: "x CTB_ONLINE y" matches and "ctb_online"
    // does not.
    if (message.contains(kAccountingMarker))
        showInconsistencies();
    else
        translateMessage(message);
}

void TF_Erro::translateMessage(const QByteArray &message)
{
    // An error raised while this dialog is up (by one of its own handlers): the framework's
    // plain box tells it, rather than a dialog over itself.
    if (isVisible())
        throw std::runtime_error(message.toStdString());

    // Stored before the query runs, so the raw text is kept even if the lookup fails and the
    // dialog never opens.
    sMensagemTecnica = QString::fromUtf8(message);
    {
        // The surrounding block destroys the query before showModal, so it is not held while the
        // user reads.
        const std::unique_ptr<korax::db::Query> query = std::make_unique<korax::db::Query>(this);
        query->setDatabaseName(kDataBase);
        query->setSql(errorSqlLines(QStringLiteral("MensagemErro.sql")));
        // The server gets the original bytes, not the text decoded from UTF-8 above, which would
        // have replaced invalid sequences.
        query->paramByName(QStringLiteral("1")).setAsRawString(message);
        query->open();
        const korax::db::Field &field = query->fieldByName(QStringLiteral("mensagem"));
        QString shown = field.isNull() ? QString() : field.asString();
        // The pair comes first in the pattern so that "a\r\nb" gives one line break and not two.
        shown.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral("\n"));
        m_ui->Memo1->setPlainText(shown);
    }
    m_ui->Memo1->setFocus();
    showModal();
}

void TF_Erro::showInconsistencies()
{
    // Stands outside the try: if recording fails, no list is shown and the clearing block does not
    // run.
    runBlock(QStringLiteral("GravaInconsistencia.sql"));

    std::exception_ptr failure;
    QPointer<TF_ProcessarContabilizacaoInconsistencia> list;
    try {
        list = createProcessarContabilizacaoInconsistencia();
        // The constructor has already opened this query; it is closed and opened again so that the
        // test for emptiness rests on a fresh read.
        list->Q_Inconsistencia->close();
        list->Q_Inconsistencia->open();
        if (!list->Q_Inconsistencia->isEmpty())
            list->showModal();
    } catch (...) {
        failure = std::current_exception();
    }

    // Null if creation failed, or if the window has been destroyed in the meantime.
    if (list)
        list->release();
    // A failure here replaces any failure of showing the list.
    runBlock(QStringLiteral("ZeraInconsistencia.sql"));
    // The saved error is raised only now, after the window is released and the records are
    // cleared.
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click(QObject *)
{
    setModalResult(korax::ui::mrOk);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject *)
{
    korax::ui::setClipboardText(technicalInformation());
}
