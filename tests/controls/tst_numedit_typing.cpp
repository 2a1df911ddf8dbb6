#include "numeditfixture.h"

#include <QClipboard>

#include "qstringprinter.h"

namespace {

// Keys of a case: plain characters are typed; these stand for keys that type none or control
// characters: '<' Left, '>' Right, '^' Home, '$' End, '~' Delete, '\b' Backspace, '\r' Enter,
// 'V' Ctrl+V, 'A' Ctrl+A.
void press(QWidget *w, const char *keys)
{
    for (const char *k = keys; *k; ++k) {
        switch (*k) {
        case '<': QTest::keyClick(w, Qt::Key_Left); break;
        case '>': QTest::keyClick(w, Qt::Key_Right); break;
        case '^': QTest::keyClick(w, Qt::Key_Home); break;
        case '$': QTest::keyClick(w, Qt::Key_End); break;
        case '~': QTest::keyClick(w, Qt::Key_Delete); break;
        case '\b': QTest::keyClick(w, Qt::Key_Backspace); break;
        case '\r': QTest::keyClick(w, Qt::Key_Return); break;
        case 'V': QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); break;
        case 'A': QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); break;
        default: QTest::keyClicks(w, QString(QLatin1Char(*k))); break;
        }
    }
}

struct TypingCase
{
    const char *what;
    int decimals;
    const char *start;  // text when the keys begin
    int caret;          // caret position, or -1 for the whole text selected
    const char *keys;
    const char *text;   // expected afterwards
    double value;
    int caretAfter;
    int beeps;
};

void PrintTo(const TypingCase &c, std::ostream *os)
{
    *os << c.what;
}

class NumEditTyping : public NumEditFixture, public ::testing::WithParamInterface<TypingCase>
{
};

TEST_P(NumEditTyping, filtersTheKeys)
{
    const TypingCase &c = GetParam();
    edit->setDecimals(c.decimals);
    focusEdit();
    edit->setText(QString::fromUtf8(c.start));
    if (c.caret < 0)
        edit->selectAll();
    else
        edit->setCursorPosition(c.caret);
    QGuiApplication::clipboard()->setText(QStringLiteral("x-9,5"));

    press(edit, c.keys);

    EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(edit->value(), c.value);
    EXPECT_EQ(edit->cursorPosition(), c.caretAfter);
    EXPECT_EQ(beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(KeySequences, NumEditTyping, ::testing::Values(
    TypingCase{"digits and the separator", 2, "", 0, "12,5", "12,5", 12.5, 4, 0},
    TypingCase{"a point becomes the separator", 2, "", 0, "12.5", "12,5", 12.5, 4, 0},
    TypingCase{"no separator without decimals", 0, "", 0, "3,4", "34", 34, 2, 1},
    TypingCase{"letters and blanks refused", 2, "", 0, "1a b2", "12", 12, 2, 3},
    TypingCase{"Enter beeps and is dropped", 0, "3", 1, "\r", "3", 3, 1, 1},
    TypingCase{"Ctrl+A is no accepted key", 0, "3", 1, "A", "3", 3, 1, 1},
    TypingCase{"minus makes a value negative", 0, "7", 1, "-", "-7", -7, 2, 0},
    TypingCase{"minus again makes it positive", 0, "7", 1, "--", "7", 7, 1, 0},
    TypingCase{"minus keeps the caret with the digits", 0, "123", 1, "-", "-123", -123, 2, 0},
    TypingCase{"minus at the start of a negative", 0, "-5", 0, "-", "5", 5, 0, 0},
    TypingCase{"minus into the empty edit", 0, "", 0, "-", "-", 0, 1, 0},
    TypingCase{"minus into zero changes nothing", 0, "0", 1, "-", "0", 0, 1, 0},
    TypingCase{"minus replaces the whole selection", 2, "123", -1, "-", "-", 0, 1, 0},
    TypingCase{"minus then digits", 2, "", 0, "-4,25", "-4,25", -4.25, 5, 0},
    TypingCase{"no digit before the minus sign", 0, "-5", 0, "3", "-5", -5, 0, 1},
    TypingCase{"digit replaces a whole selection", 2, "-5", -1, "3", "3", 3, 1, 0},
    TypingCase{"second separator jumps behind the first", 2, "12,34", 1, ",", "12,34", 12.34, 3, 0},
    TypingCase{"separator cuts what cannot be decimals", 2, "12345", 1, ",", "1,23", 1.23, 2, 0},
    TypingCase{"separator with few digits after it", 2, "123", 1, ",", "1,23", 1.23, 2, 0},
    TypingCase{"separator over the whole selection", 2, "1,5", -1, ",", ",", 0, 1, 0},
    TypingCase{"full decimals refuse a digit at the end", 2, "1,25", 4, "7", "1,25", 1.25, 4, 1},
    TypingCase{"full decimals drop the last one inside", 2, "1,25", 3, "7", "1,27", 1.27, 4, 0},
    TypingCase{"full decimals still take Backspace", 2, "1,25", 4, "\b", "1,2", 1.2, 3, 0},
    TypingCase{"decimals fill up to the count", 2, "1,2", 3, "59", "1,25", 1.25, 4, 1},
    TypingCase{"digits before the separator are free", 2, "1,25", 0, "9", "91,25", 91.25, 1, 0},
    TypingCase{"Delete is the edit's own", 2, "123", 0, "~", "23", 23, 0, 0},
    TypingCase{"arrows move the caret", 0, "123", 3, "<<9", "1923", 1923, 2, 0},
    TypingCase{"Ctrl+V pastes without the filter", 2, "", 0, "V", "x-9,5", 9.5, 5, 0},
    TypingCase{"no paste before the minus sign", 2, "-1", 0, "V", "-1", -1, 0, 1}));

TEST_F(NumEditFixture, aKeyPressHandlerMayChangeOrDropTheKey)
{
    edit->setDecimals(0);
    edit->OnKeyPress = [](QObject *, QChar &key) {
        if (key == QLatin1Char('x'))
            key = QLatin1Char('5');
        else if (key == QLatin1Char('9'))
            key = QChar();
    };
    int downs = 0;
    int lastKey = 0;
    edit->OnKeyDown = [&](QObject *sender, int &key, Qt::KeyboardModifiers) {
        EXPECT_EQ(sender, edit);
        ++downs;
        lastKey = key;
    };
    focusEdit();
    edit->setText(QString());
    QTest::keyClicks(edit, "1x9");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("15"));
    EXPECT_EQ(beeps, 1); // only Enter
    EXPECT_EQ(downs, 4); // key-down handlers see Enter too
    EXPECT_EQ(lastKey, int(Qt::Key_Return));
}

TEST_F(NumEditFixture, whatDoesNotFitTheVisibleWidthIsNotTyped)
{
    edit->setMinimumWidth(0);
    edit->setFixedWidth(34);
    edit->setDecimals(0);
    focusEdit();
    edit->setText(QString());
    QTest::keyClicks(edit, "1234567890123");
    const QString typed = edit->text();
    EXPECT_GT(typed.size(), 0);
    EXPECT_LT(typed.size(), 13);
    EXPECT_EQ(beeps, 13 - typed.size());
    EXPECT_TRUE(QStringLiteral("1234567890123").startsWith(typed));
}

} // namespace
