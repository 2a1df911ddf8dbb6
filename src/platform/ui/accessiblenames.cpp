#include "accessiblenames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QHash>
#include <QLabel>
#include <QWidget>

#include <limits>

namespace korax::ui {
namespace {

// The names this rule gave, per window; kept out of the controls' own properties, which the
// window framework's key and event handling reads.
class GivenNames : public QObject
{
public:
    using QObject::QObject;
    QHash<const QWidget *, QString> names;
};

GivenNames &givenNames(QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *given = dynamic_cast<GivenNames *>(child))
            return *given;
    return *new GivenNames(window);
}

// "&Sair" -> "Sair", "Inventário:" -> "Inventário", "&&" stays one "&".
QString spoken(QString text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                result += text[++i];
            continue;
        }
        result += text[i];
    }
    result = result.simplified();
    while (result.endsWith(QLatin1Char(':')) || result.endsWith(QLatin1String("...")))
        result.chop(result.endsWith(QLatin1Char(':')) ? 1 : 3);
    return result.trimmed();
}

// The label whose buddy the control is, else the nearest label on its left on the same row.
QString labelBeside(QWidget *control)
{
    QWidget *parent = control->parentWidget();
    if (!parent)
        return {};
    const QRect box = control->geometry();
    const QLabel *nearest = nullptr;
    int nearestGap = std::numeric_limits<int>::max();
    for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->text().isEmpty())
            continue;
        if (label->buddy() == control)
            return label->text();
        const QRect at = label->geometry();
        const int gap = box.left() - at.right();
        const bool sameRow = at.center().y() >= box.top() && at.center().y() <= box.bottom();
        if (sameRow && gap >= -2 && gap < nearestGap) {
            nearest = label;
            nearestGap = gap;
        }
    }
    return nearest ? nearest->text() : QString();
}

QString nameFor(QWidget *control, QWidget *window)
{
    QString name = spoken(control->toolTip());
    if (name.isEmpty())
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            name = spoken(button->text());
    if (name.isEmpty() && !qobject_cast<QAbstractButton *>(control))
        name = spoken(labelBeside(control));
    if (name.isEmpty()
        && (qobject_cast<QAbstractItemView *>(control) || qobject_cast<QAbstractScrollArea *>(control)))
        name = spoken(window->windowTitle());
    return name;
}

} // namespace

void nameControlsForScreenReaders(QWidget *window)
{
    GivenNames &given = givenNames(window);
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // Buttons count even without focus: their shortcuts and menus reach them.
        if (!(control->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton *>(control))
            continue;
        if (!control->accessibleName().isEmpty() && given.names.value(control) != control->accessibleName())
            continue;
        const QString name = nameFor(control, window);
        if (name.isEmpty())
            continue;
        control->setAccessibleName(name);
        given.names.insert(control, name);
    }
}

} // namespace korax::ui
