#include "numeditfixture.h"

#include <QImage>

#include "qstringprinter.h"

namespace {

// Columns holding text pixels (dark on the light base) inside the edit's frame.
std::pair<int, int> inkColumns(QWidget *w)
{
    const QImage img = w->grab().toImage();
    int first = -1;
    int last = -1;
    for (int x = 3; x < img.width() - 3; ++x) {
        for (int y = 3; y < img.height() - 3; ++y) {
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(NumEditFixture, startsWithTheDocumentedDefaults)
{
    TNumEdit fresh;
    EXPECT_EQ(fresh.decimals(), 2);
    EXPECT_EQ(fresh.textAlignment(), TNumEdit::taRightJustify);
    EXPECT_TRUE(fresh.showSeparator());
    EXPECT_EQ(fresh.minValue(), 0);
    EXPECT_EQ(fresh.maxValue(), 0);
    EXPECT_EQ(fresh.value(), 0);
    EXPECT_EQ(fresh.unfocusedText(), QStringLiteral("0,00"));
    // The window description sets them by name.
    EXPECT_TRUE(fresh.setProperty("Decimals", 0));
    EXPECT_TRUE(fresh.setProperty("Alignment", QVariant::fromValue(TNumEdit::taCenter)));
    EXPECT_TRUE(fresh.setProperty("Value", 1.0));
    EXPECT_EQ(fresh.text(), QStringLiteral("1"));
    EXPECT_EQ(fresh.textAlignment(), TNumEdit::taCenter);
}

TEST_F(NumEditFixture, typedNumberShowsFormattedWhenTheFocusLeaves)
{
    int enters = 0;
    int exits = 0;
    edit->OnEnter = [&](QObject *) { ++enters; };
    edit->OnExit = [&](QObject *) { ++exits; };
    focusEdit();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("0,00"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("0,00"));
    QTest::keyClicks(edit, "12,5");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_DOUBLE_EQ(edit->value(), 12.5);
    EXPECT_EQ(edit->unfocusedText(), QStringLiteral("12,50"));
    // Coming back normalises the text and selects it.
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(edit->text(), QStringLiteral("12,50"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12,50"));
}

TEST_F(NumEditFixture, unfocusedTextFollowsDecimalsAndSeparators)
{
    struct Case { int decimals; bool separator; double value; const char *shown; const char *focused; };
    const Case cases[] = {
        {2, true, 1234.5, "1.234,50", "1234,50"},
        {2, false, 1234.5, "1234,50", "1234,50"},
        {0, true, 1234567, "1.234.567", "1234567"},
        {2, true, -98765.432, "-98.765,43", "-98765,43"},
        {0, true, 999, "999", "999"},
    };
    for (const Case &c : cases) {
        edit->setDecimals(c.decimals);
        edit->setShowSeparator(c.separator);
        edit->setValue(c.value);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.focused));
        EXPECT_EQ(edit->unfocusedText(), QString::fromUtf8(c.shown));
    }
    // Changing the decimals rewrites the text from the value.
    edit->setDecimals(2);
    edit->setValue(3.14159);
    EXPECT_EQ(edit->text(), QStringLiteral("3,14"));
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
}

TEST_F(NumEditFixture, unfocusedTextIsPlacedByTheAlignment)
{
    edit->setValue(1234.5);
    const int width = edit->width();
    edit->setTextAlignment(TNumEdit::taLeftJustify);
    const auto left = inkColumns(edit);
    edit->setTextAlignment(TNumEdit::taRightJustify);
    const auto right = inkColumns(edit);
    edit->setTextAlignment(TNumEdit::taCenter);
    const auto centre = inkColumns(edit);
    ASSERT_GE(left.first, 0);
    EXPECT_LT(left.first, 10);
    EXPECT_GT(right.second, width - 12);
    const int textWidth = left.second - left.first;
    EXPECT_NEAR(right.second - right.first, textWidth, 1);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, width / 2.0, 3);
    // It is the formatted text that is painted, not the plain one.
    edit->setShowSeparator(false);
    edit->setTextAlignment(TNumEdit::taLeftJustify);
    const auto plain = inkColumns(edit);
    EXPECT_LT(plain.second - plain.first, textWidth);
}

TEST_F(NumEditFixture, leavingOutsideTheRangeKeepsTheFocus)
{
    struct Case { double min, max; const char *typed; bool bound; bool leaves; int beeps; int outOfRange; };
    const Case cases[] = {
        {1, 10, "11", false, false, 1, 0},
        {1, 10, "11", true, false, 0, 1},
        {1, 10, "0", false, false, 1, 0},
        {1, 10, "10", false, true, 0, 0},
        {1, 10, "1", true, true, 0, 0},
        {0, 0, "-99999", false, true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        beeps = 0;
        int outOfRange = 0;
        int exits = 0;
        edit->setDecimals(0);
        edit->setMinValue(c.min);
        edit->setMaxValue(c.max);
        edit->OnOutOfRange = c.bound ? TNumEdit::NotifyEvent([&](QObject *s) { EXPECT_EQ(s, edit); ++outOfRange; })
                                     : TNumEdit::NotifyEvent();
        edit->OnExit = [&](QObject *) { ++exits; };
        edit->setValue(5);
        focusEdit();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(other->hasFocus(), c.leaves);
        EXPECT_EQ(edit->hasFocus(), !c.leaves);
        EXPECT_EQ(exits, c.leaves ? 1 : 0);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(outOfRange, c.outOfRange);
        if (!c.leaves) {
            EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.typed));
            // Put right, it leaves.
            QTest::keyClicks(edit, "5");
            QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_TRUE(other->hasFocus());
            EXPECT_EQ(exits, 1);
        }
        other->setFocus();
    }
}

TEST_F(NumEditFixture, clearingTheFocusRunsTheRangeCheckToo)
{
    edit->setMinValue(1);
    edit->setMaxValue(3);
    edit->setValue(2);
    focusEdit();
    QTest::keyClicks(edit, "7");
    edit->clearFocus();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(beeps, 1);
}

TEST_F(NumEditFixture, theClickThatBringsTheFocusSelectsAll)
{
    edit->setValue(42);
    other->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("42,00"));
    // A click in the focused edit just places the caret.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(NumEditFixture, anotherWindowTakingTheFocusIsNoExit)
{
    int enters = 0;
    int exits = 0;
    edit->OnEnter = [&](QObject *) { ++enters; };
    edit->OnExit = [&](QObject *) { ++exits; };
    focusEdit();
    QWidget popup;
    popup.show();
    popup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    popup.close();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
}

TEST_F(NumEditFixture, followsTheModulesDecimalSeparator)
{
    korax::format::formatSettings().decimalSeparator = QLatin1Char('.');
    korax::format::formatSettings().thousandSeparator = QLatin1Char(',');
    focusEdit();
    edit->setText(QString());
    QTest::keyClicks(edit, "1234,5");
    EXPECT_EQ(edit->text(), QStringLiteral("1234.5"));
    EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
    EXPECT_EQ(edit->unfocusedText(), QStringLiteral("1,234.50"));
}

} // namespace

// Tab and Shift+Tab type no character: the filter never sees them, nothing beeps, and the
// focus moves on with the key handlers and the exit event run.
TEST_F(NumEditFixture, tabAndShiftTabLeaveTheEditWithoutABeep)
{
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        focusEdit();
        QStringList pressed;
        int exits = 0;
        edit->OnKeyPress = [&](QObject *, QChar &k) { pressed << QString(k); };
        edit->OnExit = [&](QObject *) { ++exits; };
        QTest::keyClicks(edit, "42");
        QTest::keyClick(edit, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(pressed, QStringList({"4", "2"}));
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(exits, 1);
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->value(), 42.0);
        edit->OnKeyPress = nullptr;
        edit->OnExit = nullptr;
        edit->setValue(0);
    }
}
