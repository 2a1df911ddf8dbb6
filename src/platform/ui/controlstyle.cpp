#include "controlstyle.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QVariant>

namespace korax::ui {

void installFontSubstitutes()
{
    const QString substitute = QStringLiteral("Liberation Sans");
    for (const char *family : {"MS Sans Serif", "Tahoma", "Arial"}) {
        if (!QFont::substitutes(QString::fromLatin1(family)).contains(substitute))
            QFont::insertSubstitution(QString::fromLatin1(family), substitute);
    }
}

QFont windowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

QColor navy()
{
    return QColor(0x00, 0x00, 0x80);
}

void styleSpeedButton(QToolButton *button)
{
    button->setAutoRaise(true);
    button->setToolButtonStyle(button->icon().isNull() ? Qt::ToolButtonTextOnly
                                                       : Qt::ToolButtonTextUnderIcon);
    // A speed button never takes the focus, so clicking it runs no exit handler.
    button->setFocusPolicy(Qt::NoFocus);
    styleBoldNavy(button);
}

void styleToolBarPanel(QWidget *panel)
{
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    panel->setPalette(palette);
    if (auto *frame = qobject_cast<QFrame *>(panel))
        frame->setFrameShape(QFrame::NoFrame);
}

void styleBoldNavy(QWidget *control)
{
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
    // Only the enabled groups: a disabled control keeps the style's grey text.
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, navy());
        palette.setColor(group, QPalette::ButtonText, navy());
        palette.setColor(group, QPalette::Text, navy());
    }
    control->setPalette(palette);
}

void styleBevelBottom(QFrame *bevel)
{
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
}

int captionWidth(const QLabel *label)
{
    QString text = label->text();
    if (label->textFormat() != Qt::PlainText)
        text.remove(QLatin1Char('&')); // mnemonic markers take no room
    const QMargins m = label->contentsMargins();
    const int indent = std::max(0, label->indent());
    return int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(text))) + m.left() + m.right()
        + 2 * label->margin() + indent;
}

void autoSizeLabel(QLabel *label)
{
    if (label->wordWrap())
        return;
    // The designed box is the least the label takes; a caption never gets cut.
    const char *designedKey = "koraxDesignedGeometry";
    QVariant designedValue = label->property(designedKey);
    if (!designedValue.isValid()) {
        designedValue = label->geometry();
        label->setProperty(designedKey, designedValue);
    }
    const QRect designed = designedValue.toRect();
    const int width = std::max(designed.width(), captionWidth(label));
    QRect geometry = designed;
    if (label->alignment() & Qt::AlignRight)
        geometry.setLeft(designed.right() + 1 - width);
    else if (label->alignment() & Qt::AlignHCenter)
        geometry = QRect(designed.left() + (designed.width() - width) / 2, designed.top(), width,
                         designed.height());
    else
        geometry.setWidth(width);
    geometry.setHeight(std::max(designed.height(), label->fontMetrics().height()));
    label->setGeometry(geometry);
}

void applyControlStyles(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        const QString style = w->property("koraxStyle").toString();
        auto *label = qobject_cast<QLabel *>(w);
        const QVariant autoSize = w->property("koraxAutoSize");
        const bool sizeToCaption = label && (!autoSize.isValid() || autoSize.toBool());
        if (style == QLatin1String("speedButton")) {
            if (auto *button = qobject_cast<QToolButton *>(w))
                styleSpeedButton(button);
        } else if (style == QLatin1String("toolBarPanel")) {
            styleToolBarPanel(w);
        } else if (style == QLatin1String("boldNavy")) {
            styleBoldNavy(w);
        } else if (style == QLatin1String("bevelBottom")) {
            if (auto *frame = qobject_cast<QFrame *>(w))
                styleBevelBottom(frame);
        }
        if (sizeToCaption)
            autoSizeLabel(label);
    }
}

} // namespace korax::ui
