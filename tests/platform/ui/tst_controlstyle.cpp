#include "uitestsupport.h"

#include "controlstyle.h"
#include "form.h"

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

// A report window's frame at its designed size: toolbar strip with speed
// buttons, bevel, labels, an edit and a check box (positions as designed).
class SampleForm : public Form
{
public:
    SampleForm()
    {
        setWindowTitle(QStringLiteral("Relatório - Sumário de Inventário"));
        resize(531, 196);
        auto *toolBar = new QFrame(this);
        toolBar->setObjectName("Panel_ToolBar");
        toolBar->setProperty("koraxStyle", "toolBarPanel");
        toolBar->setGeometry(0, 0, 531, 37);
        int x = 0;
        for (const char *caption : {"&Visualiza", "&Imprime", "&Sair"}) {
            auto *button = new QToolButton(toolBar);
            button->setText(QString::fromUtf8(caption));
            button->setProperty("koraxStyle", "speedButton");
            button->setGeometry(x, 5, 65, 26);
            buttons << button;
            x += 65;
        }
        auto *bevel = new QFrame(toolBar);
        bevel->setProperty("koraxStyle", "bevelBottom");
        bevel->setGeometry(0, 34, 531, 3);
        auto *label = new QLabel(QStringLiteral("Inventário"), this);
        label->setGeometry(75, 74, 47, 13);
        labels << label;
        auto *edit = new QLineEdit(this);
        edit->setGeometry(126, 69, 88, 21);
        auto *warehouse = new QLabel(QStringLiteral("Almoxarifado"), this);
        warehouse->setProperty("koraxStyle", "boldNavy");
        warehouse->move(129, 97);
        warehouse->adjustSize();
        auto *caption = new QLabel(QStringLiteral("Almoxarifado"), this);
        caption->setAlignment(Qt::AlignRight);
        caption->setGeometry(64, 97, 60, 13);
        labels << caption;
        auto *check = new QCheckBox(QStringLiteral("Exibir detalhes das etiquetas lidas"), this);
        check->setGeometry(126, 141, 214, 17);
        checks << check;
        applyControlStyles(this);
    }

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
    if (!folder.isEmpty())
        EXPECT_TRUE(image.save(folder + "/sample-form.png"));
}

} // namespace
