#include "cellglyphs.h"

#include <QFont>
#include <QRawFont>

#include <gtest/gtest.h>

using korax::ui::CellGlyphs;

namespace {

// The width the font's own kerned advances give the whole text at once.
qreal kernedWidth(const QFont &font, const QString &text)
{
    const QRawFont raw = QRawFont::fromFont(font);
    qreal width = 0;
    for (const QPointF &advance : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text),
                                                              QRawFont::KernedAdvances))
        width += advance.x();
    return width;
}

// Glyphs and advances are looked up once per character and pair; the widths must
// stay those of the font's kerned advances of the whole text, font after font.
TEST(CellGlyphsTest, widthsAreTheFontsKernedAdvancesAcrossTextsAndFonts)
{
    QFont plain(QStringLiteral("Liberation Sans"));
    plain.setPixelSize(11);
    QFont bold = plain;
    bold.setBold(true);
    QFont large(QStringLiteral("Liberation Serif"));
    large.setPixelSize(23);
    const QStringList texts{QStringLiteral("AVATAR Tower Wave"), QStringLiteral("14/03/2025 07:05:09"),
                            QStringLiteral("1.234,56"), QStringLiteral("Açúcar-cristal Ltda."),
                            QStringLiteral("TTTT"), QStringLiteral("x"), QString()};
    CellGlyphs glyphs;
    for (const QFont &font : {plain, bold, large, plain}) {
        for (const QString &text : texts) {
            SCOPED_TRACE(QStringLiteral("%1 %2px bold=%3: \"%4\"")
                             .arg(font.family())
                             .arg(font.pixelSize())
                             .arg(font.bold())
                             .arg(text)
                             .toStdString());
            ASSERT_TRUE(glyphs.layOut(font, text));
            EXPECT_DOUBLE_EQ(glyphs.width(), kernedWidth(font, text));
        }
    }
}

TEST(CellGlyphsTest, textThatNeedsTheTextEngineIsRefused)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    CellGlyphs glyphs;
    EXPECT_FALSE(glyphs.layOut(font, QStringLiteral("a\u0301")));      // a combining mark
    EXPECT_FALSE(glyphs.layOut(font, QStringLiteral("tab\there")));     // a control character
    EXPECT_FALSE(glyphs.layOut(font, QStringLiteral("\u05E9\u05DC"))); // a right-to-left script
    QFont underlined = font;
    underlined.setUnderline(true);
    EXPECT_FALSE(glyphs.layOut(underlined, QStringLiteral("abc")));
    // Refusals leave nothing behind for the next text.
    ASSERT_TRUE(glyphs.layOut(font, QStringLiteral("abc")));
    EXPECT_DOUBLE_EQ(glyphs.width(), kernedWidth(font, QStringLiteral("abc")));
}

} // namespace
