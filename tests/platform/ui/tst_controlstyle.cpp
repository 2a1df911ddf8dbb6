#include "uitestsupport.h"

#include "controlstyle.h"
#include "form.h"
#include "ui_sampleform.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace korax::ui;

namespace {

// A report window's frame from its Designer description, styled as designed.
class SampleForm : public Form
{
public:
    SampleForm()
        : m_ui(std::make_unique<Ui::SampleForm>())
    {
        m_ui->setupUi(this);
        applyControlStyles(this);
        buttons = {m_ui->B_Visualiza, m_ui->B_Imprime, m_ui->B_Sair};
        labels = {m_ui->Label1, m_ui->lbl1, m_ui->lblAlmoxarifado};
        checks = {m_ui->cbCaixas};
    }

    std::unique_ptr<Ui::SampleForm> m_ui;
    QList<QToolButton *> buttons;
    QList<QLabel *> labels;
    QList<QCheckBox *> checks;
};

class ControlStyleTest : public test::UiTest
{
};

TEST_F(ControlStyleTest, MsSansSerifIsDrawnWithLiberationSansAtElevenPixels)
{
    const QFont font = windowFont();
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(font).pixelSize(), 11);
}

TEST_F(ControlStyleTest, StyledControlsTakeTheirLookAndCaptionsFitTheDesignedSizes)
{
    SampleForm form;
    EXPECT_EQ(form.findChild<QWidget *>("Panel_ToolBar")->palette().color(QPalette::Window),
              QColor(Qt::white));
    EXPECT_EQ(form.m_ui->lblAlmoxarifado->palette().color(QPalette::WindowText), navy());
    EXPECT_TRUE(form.m_ui->lblAlmoxarifado->font().bold());
    for (QToolButton *button : form.buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(button->autoRaise());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), navy());
        EXPECT_LE(button->sizeHint().width(), button->width());
        EXPECT_LE(button->sizeHint().height(), button->height());
    }
    // Labels fit their captions; the right-aligned one keeps its right edge.
    for (QLabel *label : form.labels) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(label->sizeHint().width(), label->width());
    }
    EXPECT_EQ(form.labels[0]->x(), 75);
    EXPECT_EQ(form.labels[1]->geometry().right(), 64 + 60 - 1);
    for (QCheckBox *check : form.checks)
        EXPECT_LE(check->sizeHint().width(), check->width());

    // A picture of it, for a look by eye when KORAX_UI_SNAPSHOT names a folder.
    const QImage image = form.grab().toImage();
    EXPECT_EQ(image.size(), QSize(531, 196) * image.devicePixelRatio());
    EXPECT_EQ(image.pixelColor(300, 10), QColor(Qt::white));
    const QString folder = qEnvironmentVariable("KORAX_UI_SNAPSHOT");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(image.save(folder + "/sample-form.png"));
    }
}

TEST_F(ControlStyleTest, ADisabledSpeedButtonLooksDisabled)
{
    SampleForm form;
    QToolButton *button = form.buttons[0];
    const QPalette palette = button->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText), navy());
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::ButtonText), navy());
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText), navy());
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::WindowText), navy());

    form.show();
    const QImage enabled = button->grab().toImage();
    button->setEnabled(false);
    const QImage disabled = button->grab().toImage();
    EXPECT_NE(enabled, disabled) << "a disabled button is drawn differently";
}

// An auto-size label keeps its designed box, grows from its anchor when its caption needs
// more, and goes back to the box when the caption shrinks again.
TEST_F(ControlStyleTest, AutoSizeLabelsGrowFromTheirAnchorAndNeverCutTheCaption)
{
    struct Case
    {
        const char *name;
        Qt::Alignment alignment;
    };
    const Case cases[] = {{"left", Qt::AlignLeft}, {"right", Qt::AlignRight}, {"centre", Qt::AlignHCenter}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        auto *label = new QLabel(QStringLiteral("Data"), &parent);
        label->setFont(windowFont());
        label->setAlignment(c.alignment | Qt::AlignVCenter);
        const QRect designed(100, 20, 60, 13);
        label->setGeometry(designed);
        autoSizeLabel(label);
        EXPECT_EQ(label->geometry(), designed) << "a caption that fits keeps the box";

        label->setText(QStringLiteral("Almoxarifado de produtos congelados"));
        autoSizeLabel(label);
        const QRect grown = label->geometry();
        EXPECT_GT(grown.width(), designed.width());
        EXPECT_GE(grown.width(), label->sizeHint().width());
        EXPECT_EQ(grown.top(), designed.top());
        EXPECT_EQ(grown.height(), designed.height());
        if (c.alignment & Qt::AlignRight)
            EXPECT_EQ(grown.right(), designed.right());
        else if (c.alignment & Qt::AlignHCenter)
            EXPECT_LE(std::abs(grown.center().x() - designed.center().x()), 1);
        else
            EXPECT_EQ(grown.left(), designed.left());

        label->setText(QStringLiteral("Data"));
        autoSizeLabel(label);
        EXPECT_EQ(label->geometry(), designed);
    }
}

} // namespace
