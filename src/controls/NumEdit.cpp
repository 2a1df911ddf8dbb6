#include "NumEdit.h"

#include "platform/format/formatting.h"
#include "platform/ui/typedcharacter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace fmt = korax::format;

namespace {

constexpr QChar CtrlC(3);
constexpr QChar Backspace(8);
constexpr QChar Enter(13);
constexpr QChar CtrlV(22);
constexpr QChar CtrlX(24);
// QLineEdit's own distance between its contents rectangle and the text.
constexpr int TextMargin = 2;

TNumEdit::BeepFunction &beepFunction()
{
    static TNumEdit::BeepFunction beep;
    return beep;
}

Qt::Alignment qtAlignment(TNumEdit::TAlignment a)
{
    switch (a) {
    case TNumEdit::taLeftJustify: return Qt::AlignLeft | Qt::AlignVCenter;
    case TNumEdit::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TNumEdit::taRightJustify: break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(qtAlignment(m_alignment));
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

TNumEdit::BeepFunction TNumEdit::setBeepFunction(BeepFunction beep)
{
    BeepFunction previous = std::move(beepFunction());
    beepFunction() = std::move(beep);
    return previous;
}

void TNumEdit::beep()
{
    if (beepFunction())
        beepFunction()();
    else
        QApplication::beep();
}

QChar TNumEdit::decimalSeparator()
{
    return fmt::formatSettings().decimalSeparator;
}

void TNumEdit::setTextAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setAlignment(qtAlignment(alignment));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const double current = value();
    m_decimals = qBound(0, decimals, 18);
    setValue(current);
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

double TNumEdit::value() const
{
    const QChar sep = decimalSeparator();
    const QString t = text();
    QString work = QStringLiteral("0");
    bool hasSeparator = false;
    for (QChar c : t) {
        if (isAsciiDigit(c)) {
            work += c;
        } else if (c == sep && !hasSeparator) {
            work += c;
            hasSeparator = true;
        }
    }
    double result = 0;
    try {
        result = fmt::strToFloat(work);
    } catch (const fmt::ConversionError &) {
        // Only digits can be in it: it failed by overflow (hundreds of pasted digits).
        result = HUGE_VAL;
    }
    if (work != QLatin1String("0") && t.startsWith(QLatin1Char('-')))
        result = -result;
    return result;
}

QString TNumEdit::fixedText(double v) const
{
    return fmt::floatToStrF(v, fmt::FloatFormat::Fixed, 20, m_decimals);
}

void TNumEdit::setValue(double v)
{
    setText(fixedText(v));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::unfocusedText() const
{
    return fmt::floatToStrF(value(), m_showSeparator ? fmt::FloatFormat::Number : fmt::FloatFormat::Fixed, 20,
                            m_decimals);
}

int TNumEdit::selStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TNumEdit::selLength() const
{
    return hasSelectedText() ? int(selectedText().size()) : 0;
}

bool TNumEdit::inRange() const
{
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double v = value();
    return m_minValue <= v && v <= m_maxValue;
}

// --- focus and mouse ------------------------------------------------------------------------

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    if (m_entered) {
        // Back after the window was inactive, or taken back by a failed range check.
        QLineEdit::focusInEvent(event);
        if (m_refocusing)
            selectAll();
        m_refocusing = false;
        return;
    }
    m_entered = true;
    setText(fixedText(value()));
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
    selectAll();
    m_selectOnPress = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    // Another window or a popup taking the focus is no exit: the control is still the
    // window's focused one. Nor is leaving a control that was never entered.
    if (!m_entered || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (!inRange()) {
        if (OnOutOfRange)
            OnOutOfRange(this);
        else
            beep();
        selectAll();
        m_refocusing = true;
        setFocus(Qt::OtherFocusReason);
        return;
    }
    m_entered = false;
    m_selectOnPress = false;
    QLineEdit::focusOutEvent(event);
    update();
    if (OnExit)
        OnExit(this);
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    // The press that brought the focus selects everything, after the edit placed the caret.
    const bool selectAfter = m_selectOnPress && event->button() == Qt::LeftButton;
    m_selectOnPress = false;
    QLineEdit::mousePressEvent(event);
    if (selectAfter)
        selectAll();
}

// --- keys -----------------------------------------------------------------------------------

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown) {
        int key = event->key();
        OnKeyDown(this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QChar key = korax::ui::typedCharacter(*event);
    if (key.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (OnKeyPress) {
        OnKeyPress(this, key);
        if (key.isNull()) {
            event->accept();
            return;
        }
    }
    key = filterKey(key);
    if (key.isNull()) {
        // Enter, Esc and the like still reach the window after the beep.
        if (korax::ui::typedCharacter(*event).isPrint())
            event->accept();
        else
            event->ignore();
        return;
    }
    perform(key);
    event->accept();
}

void TNumEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (OnKeyUp) {
        int key = event->key();
        OnKeyUp(this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyReleaseEvent(event);
}

QChar TNumEdit::reject()
{
    beep();
    return QChar();
}

// The key goes through these steps in order; a refused key beeps, a consumed one is done.
QChar TNumEdit::filterKey(QChar key)
{
    const QChar sep = decimalSeparator();
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = sep;

    static const QString accepted = QStringLiteral("\x03\x08\x16\x18,-.0123456789");
    if (!accepted.contains(key) && key != sep)
        return reject();

    const QString t = text();
    const int start = selStart();
    const int length = selLength();
    const bool wholeText = length == t.size();

    // No digit in front of the minus sign.
    if (value() < 0 && start == 0 && length == 0 && key != QLatin1Char('-'))
        return reject();

    if (key == sep && m_decimals == 0)
        return reject();

    if (key == QLatin1Char('-')) {
        if (wholeText)
            return key; // replaces the selection, or goes into the empty edit
        toggleSign();
        return QChar();
    }

    if (key == sep) {
        const int existing = int(t.indexOf(sep));
        if (existing >= 0 && !wholeText) {
            setCursorPosition(existing + 1);
            return QChar();
        }
        if (!wholeText && t.size() - start > m_decimals) {
            // Only Decimals digits may follow the new separator.
            setText(t.left(start + m_decimals));
            setCursorPosition(start);
        }
    }

    // A full decimal part takes no more digits at its end; inside it the last one gives way.
    const QString now = text();
    const int caret = selStart();
    const int point = int(now.indexOf(sep));
    if (point >= 0 && caret > point && selLength() == 0 && now.size() - point - 1 >= m_decimals) {
        if (caret < now.size()) {
            setText(now.left(now.size() - 1));
            setCursorPosition(caret);
        } else if (key != Backspace) {
            return reject();
        }
    }
    return key;
}

void TNumEdit::toggleSign()
{
    const double v = value();
    const QString t = text();
    const int caret = selStart();
    if (v > 0) {
        setText(QLatin1Char('-') + t);
        setCursorPosition(caret + 1);
    } else if (v < 0) {
        setText(t.mid(1));
        setCursorPosition(qMax(0, caret - 1));
    }
}

void TNumEdit::perform(QChar key)
{
    if (key == CtrlC) {
        copy();
    } else if (key == CtrlV) {
        paste();
    } else if (key == CtrlX) {
        cut();
    } else if (key == Backspace) {
        backspace();
    } else {
        QString after = text();
        after.replace(selStart(), selLength(), key);
        // The edit does not scroll: what does not fit is not typed.
        if (!fitsVisibleWidth(after)) {
            beep();
            return;
        }
        insert(QString(key));
    }
}

bool TNumEdit::fitsVisibleWidth(const QString &candidate) const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    const int room = r.width() - 2 * TextMargin - 1; // the caret needs a pixel
    return fontMetrics().horizontalAdvance(candidate) <= room;
}

// --- painting -------------------------------------------------------------------------------

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());

    const QString shown = unfocusedText();
    const QFontMetrics fm = fontMetrics();
    const int width = fm.horizontalAdvance(shown);
    const int rightEdge = r.left() + r.width(); // one past the last pixel
    int x = r.left() + TextMargin;
    if (m_alignment == taRightJustify)
        x = rightEdge - width - TextMargin - 1;
    else if (m_alignment == taCenter)
        x = (r.left() + rightEdge - width) / 2;
    // Vertically where the focused edit puts its text, so nothing jumps on focus.
    const int y = r.top() + (r.height() - fm.height() + 1) / 2;

    p.setClipRect(r);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(x, y + fm.ascent(), shown);
}
