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

} // namespace
