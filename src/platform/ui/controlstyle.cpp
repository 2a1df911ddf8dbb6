#include "controlstyle.h"

#include <algorithm>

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
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, navy());
    palette.setColor(QPalette::ButtonText, navy());
    palette.setColor(QPalette::Text, navy());
    control->setPalette(palette);
}

void styleBevelBottom(QFrame *bevel)
{
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
}

void autoSizeLabel(QLabel *label)
{
    if (label->wordWrap())
        return;
    const QSize hint = label->sizeHint();
    QRect geometry = label->geometry();
    if (label->alignment() & Qt::AlignRight)
        geometry.setLeft(geometry.right() + 1 - hint.width());
    else
        geometry.setWidth(hint.width());
    geometry.setHeight(std::max(geometry.height(), hint.height()));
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
