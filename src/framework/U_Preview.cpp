#include "U_Preview.h"
#include "ui_U_Preview.h"

#include "NumEdit.h"
#include "clickbinding.h"
#include "contextmenu.h"
#include "controlstyle.h"
#include "guard.h"
#include "platform/format/formatting.h"
#include "viewer/reportviewer.h"

#include <QComboBox>
#include <QScrollBar>
#include <QStyle>

#include <limits>

QPointer<TF_Preview> F_Preview;

namespace {

using korax::report::ZoomMode;

struct ZoomItem
{
    const char *text; // UTF-8
    ZoomMode mode;
    int percent;
};

// The zoom list's items and what each does to the viewer.
constexpr ZoomItem zoomItems[] = {
    {"Largura da Página", ZoomMode::PageWidth, 0},
    {"Página Inteira", ZoomMode::WholePage, 0},
    {"Tamanho Normal", ZoomMode::Percentage, 100},
    {"10%", ZoomMode::Percentage, 10},
    {"25%", ZoomMode::Percentage, 25},
    {"50%", ZoomMode::Percentage, 50},
    {"75%", ZoomMode::Percentage, 75},
    {"100%", ZoomMode::Percentage, 100},
    {"150%", ZoomMode::Percentage, 150},
};

// Ctrl alone: Ctrl together with Shift, Alt or Meta does not count.
bool exactlyCtrl(Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers held =
        shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::ControlModifier;
}

// The page number typed in the field, as the plain text of its value read as an integer.
int typedPage(double value)
{
    const QString text = korax::format::floatToString(value);
    const long long number = korax::format::strToInt(text);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw korax::format::ConversionError(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return int(number);
}

void setTextColor(QWidget *control, const QColor &color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, color);
    control->setPalette(palette);
}

} // namespace

TF_Preview::TF_Preview(QWidget *parent)
    : korax::ui::Form(parent)
    , m_ui(std::make_unique<Ui::TF_Preview>())
{
    m_ui->setupUi(this);
    QStyle *s = style();
    m_ui->B_Sair->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    m_ui->B_Imprime->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), s->standardIcon(QStyle::SP_FileIcon)));
    m_ui->SpeedButton3->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    m_ui->SpeedButton4->setIcon(s->standardIcon(QStyle::SP_MediaSeekBackward));
    m_ui->SpeedButton5->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    m_ui->SpeedButton6->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));
    korax::ui::applyControlStyles(this);

    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setPosition(Position::ScreenCenter);
    setTextColor(m_ui->Label2, korax::ui::navy());
    setTextColor(m_ui->Label3, korax::ui::navy());
    setTextColor(m_ui->L_Status, Qt::black);
    QFont pageFont = m_ui->NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPixelSize(13);
    m_ui->NumEdit1->setFont(pageFont);

    buildPopupMenu();
    bindEvents();
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::buildPopupMenu()
{
    m_popupMenu1 = new korax::ui::ContextMenu(QStringLiteral("PopupMenu1"), this);
    QAction *imprime1 = m_popupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                                              QKeySequence(Qt::CTRL | Qt::Key_P));
    m_popupMenu1->addSeparatorItem(QStringLiteral("N1"));
    QAction *irParaPagina1 = m_popupMenu1->addItem(QStringLiteral("Irparapgina1"),
                                                   QStringLiteral("Ir para página ..."),
                                                   QKeySequence(Qt::CTRL | Qt::Key_G));
    QAction *zoom1 = m_popupMenu1->addItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                                           QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_popupMenu1->addSeparatorItem(QStringLiteral("N3"));
    QAction *sair1 = m_popupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("Sair"),
                                           QKeySequence(Qt::Key_Escape));
    m_popupMenu1->attachTo(this);

    korax::ui::bindClick(imprime1, this, &TF_Preview::Imprime1Click);
    korax::ui::bindClick(irParaPagina1, this, &TF_Preview::Irparapgina1Click);
    korax::ui::bindClick(zoom1, this, &TF_Preview::Zoom1Click);
    korax::ui::bindClick(sair1, this, &TF_Preview::Sair1Click);
}

void TF_Preview::bindEvents()
{
    using korax::ui::bindClick;
    using korax::ui::guarded;
    using korax::ui::runGuarded;
    bindClick(m_ui->B_Sair, this, &TF_Preview::B_SairClick);
    bindClick(m_ui->B_Imprime, this, &TF_Preview::B_ImprimeClick);
    bindClick(m_ui->SpeedButton3, this, &TF_Preview::SpeedButton3Click);
    bindClick(m_ui->SpeedButton4, this, &TF_Preview::SpeedButton4Click);
    bindClick(m_ui->SpeedButton5, this, &TF_Preview::SpeedButton5Click);
    bindClick(m_ui->SpeedButton6, this, &TF_Preview::SpeedButton6Click);

    korax::report::ReportViewer *viewer = m_ui->ppViewer1;
    connect(viewer, &korax::report::ReportViewer::pageChanged, this,
            guarded([this, viewer] { ppViewer1PageChange(viewer); }, viewer));
    connect(viewer, &korax::report::ReportViewer::statusChanged, this,
            guarded([this, viewer] { ppViewer1StatusChange(viewer); }, viewer));
    QComboBox *zoom = m_ui->AdrockComboBox1;
    connect(zoom, &QComboBox::activated, this, guarded([this, zoom] { AdrockComboBox1Change(zoom); }, zoom));
    // The pages laid out between events fail like a handler does.
    viewer->setBackgroundErrorHandler(
        [viewer](std::exception_ptr error) { korax::ui::handleException(viewer, error); });

    // The edit calls these from its own focus and key events, outside the window's guard.
    TNumEdit *edit = m_ui->NumEdit1;
    edit->OnEnter = [this](QObject *sender) { runGuarded(sender, [&] { NumEdit1Enter(sender); }); };
    edit->OnExit = [this](QObject *sender) { runGuarded(sender, [&] { NumEdit1Exit(sender); }); };
    edit->OnKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        runGuarded(sender, [&] { NumEdit1KeyDown(sender, key, shift); });
    };
}

korax::report::ReportViewer *TF_Preview::ppViewer1() const { return m_ui->ppViewer1; }
TNumEdit *TF_Preview::NumEdit1() const { return m_ui->NumEdit1; }
QComboBox *TF_Preview::AdrockComboBox1() const { return m_ui->AdrockComboBox1; }
QLabel *TF_Preview::L_Status() const { return m_ui->L_Status; }
QToolButton *TF_Preview::B_Sair() const { return m_ui->B_Sair; }
QToolButton *TF_Preview::B_Imprime() const { return m_ui->B_Imprime; }

void TF_Preview::Execute(korax::report::Report *report)
{
    m_ui->ppViewer1->setReport(report);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The caller may free the report as soon as this returns, before the window goes.
    struct LetGo
    {
        korax::report::ReportViewer *viewer;
        ~LetGo() { viewer->setReport(nullptr); }
    } letGo{m_ui->ppViewer1};
    showModal();
}

void TF_Preview::formShow()
{
    FormShow(this);
    // As the window opens its first control takes the focus: the page field.
    if (!activeControl())
        setActiveControl(m_ui->NumEdit1);
}

void TF_Preview::FormShow(QObject *)
{
    Executed = false;
    m_ui->AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::SpeedButton3Click(QObject *) { m_ui->ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click(QObject *) { m_ui->ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click(QObject *) { m_ui->ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click(QObject *) { m_ui->ppViewer1->lastPage(); }

void TF_Preview::B_ImprimeClick(QObject *)
{
    m_ui->ppViewer1->print();
}

void TF_Preview::B_SairClick(QObject *)
{
    close();
}

void TF_Preview::Imprime1Click(QObject *)
{
    korax::ui::performClick(m_ui->B_Imprime);
}

void TF_Preview::Sair1Click(QObject *)
{
    korax::ui::performClick(m_ui->B_Sair);
}

void TF_Preview::Irparapgina1Click(QObject *)
{
    setActiveControl(m_ui->NumEdit1);
}

void TF_Preview::Zoom1Click(QObject *)
{
    setActiveControl(m_ui->AdrockComboBox1);
}

void TF_Preview::ppViewer1PageChange(QObject *)
{
    m_ui->NumEdit1->setValue(m_ui->ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject *)
{
    m_ui->L_Status->setText(m_ui->ppViewer1->statusText());
}

void TF_Preview::NumEdit1Enter(QObject *)
{
    if (Executed)
        return;
    // Lays the report out again from its first record in the viewer.
    m_ui->ppViewer1->regenerate();
    Executed = true;
}

void TF_Preview::NumEdit1Exit(QObject *)
{
    m_ui->ppViewer1->gotoPage(typedPage(m_ui->NumEdit1->value()));
    // The viewer tells only a change of page: typing 9 on the last of 3 pages keeps page 3,
    // and the field shows it.
    m_ui->NumEdit1->setValue(m_ui->ppViewer1->absolutePageNo());
}

void TF_Preview::NumEdit1KeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    korax::report::ReportViewer *viewer = m_ui->ppViewer1;
    QScrollBar *vertical = viewer->verticalScrollBar();
    QScrollBar *horizontal = viewer->horizontalScrollBar();
    const int bottom = vertical->maximum();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(sender);
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_PageDown:
        if (vertical->value() >= bottom) {
            viewer->nextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_PageUp:
        if (vertical->value() <= 0) {
            viewer->priorPage();
            vertical->setValue(vertical->maximum());
        } else {
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_Home:
        if (exactlyCtrl(shift))
            viewer->firstPage();
        else
            vertical->setValue(0);
        break;
    case Qt::Key_End:
        if (exactlyCtrl(shift))
            viewer->lastPage();
        else
            vertical->setValue(bottom);
        break;
    default:
        break;
    }
}

void TF_Preview::AdrockComboBox1Change(QObject *)
{
    const QString chosen = m_ui->AdrockComboBox1->currentText();
    for (const ZoomItem &item : zoomItems) {
        if (chosen != QString::fromUtf8(item.text))
            continue;
        if (item.mode == ZoomMode::Percentage)
            m_ui->ppViewer1->setZoomPercentage(item.percent);
        else
            m_ui->ppViewer1->setZoomMode(item.mode);
        break;
    }
    setActiveControl(m_ui->NumEdit1);
}
