#pragma once

#include <QLineEdit>
#include <functional>

// Single-line edit for numbers with a fixed count of decimals. Typed characters are filtered so
// that only a well-formed number goes in; '-' toggles the sign. With the focus it shows the
// plain number, without it the number formatted (thousands separators if wished). Leaving it
// checks MinValue..MaxValue when a range is set. Pasted text is not filtered.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ value WRITE setValue)

public:
    enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
    Q_ENUM(TAlignment)

    using NotifyEvent = std::function<void(QObject *sender)>;
    // key is a Qt::Key; setting it to 0 consumes the key.
    using KeyEvent = std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)>;
    // key is the typed character (8 Backspace, 13 Enter, 3/22/24 Ctrl+C/V/X); a null QChar drops it.
    using KeyPressEvent = std::function<void(QObject *sender, QChar &key)>;
    using BeepFunction = std::function<void()>;

    explicit TNumEdit(QWidget *parent = nullptr);

    TAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TAlignment alignment);
    int decimals() const { return m_decimals; }
    // 0..18 (more cannot be shown).
    void setDecimals(int decimals);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // Read from the text each time: digits and the first decimal separator count, a leading '-'
    // negates, everything else is skipped; no digits read as 0.
    double value() const;
    // Writes the number with Decimals decimals and selects it all when focused.
    void setValue(double value);

    // What the control shows while it has no focus.
    QString unfocusedText() const;

    // Events as the window description binds them; each gets this control as sender.
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    NotifyEvent OnChange;
    // Leaving with a value outside the range; without it the control beeps.
    NotifyEvent OnOutOfRange;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    KeyPressEvent OnKeyPress;

    // The sound of a refused key; by default QApplication::beep. Returns the previous one.
    static BeepFunction setBeepFunction(BeepFunction beep);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QChar filterKey(QChar key);
    QChar reject();
    void toggleSign();
    void perform(QChar key);
    bool fitsVisibleWidth(const QString &text) const;
    bool inRange() const;
    int selStart() const;
    int selLength() const;
    QString fixedText(double value) const;
    static QChar decimalSeparator();
    static void beep();

    TAlignment m_alignment = taRightJustify;
    int m_decimals = 2;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_showSeparator = true;
    bool m_entered = false;       // focus entered and not yet left
    bool m_refocusing = false;    // taking the focus back after a failed range check
    bool m_selectOnPress = false; // this mouse press brought the focus
};
