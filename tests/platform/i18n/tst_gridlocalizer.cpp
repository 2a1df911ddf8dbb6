/*
 * Checks how translated grid texts are read from a file and looked up. GridTranslationFile::parse
 * turns the content into languages with their texts or throws an error naming the line;
 * GridLocalizer loads that file from a folder, picks one language and answers text lookups. Each
 * lookup passes the built-in text along, and gets it back when the localizer is inactive or the id
 * is missing.
 */
#include "gridlocalizer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qstringprinter.h"

using namespace korax::i18n;

namespace {

// The file is closed when f goes out of scope, so the content is on disk on return. Opening for
// writing empties an existing file, which lets a test replace one. A failed ASSERT_TRUE ends only
// this helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(GridLocalizer, withoutTheFileStaysInactiveAndKeepsTheBuiltInTexts)
{
    QTemporaryDir dir;
    GridLocalizer loc;
    EXPECT_FALSE(loc.loadFromFolder(dir.path()));
    EXPECT_FALSE(loc.isActive());
    EXPECT_EQ(loc.text("GridNoDataInfoText", "<No data>"), QStringLiteral("<No data>"));
}

TEST(GridLocalizer, picksTheSecondLanguageOrTheLastWhenFewer)
{
    struct Case { const char *content; const char *language; const char *text; };
    // Of three languages the second is taken, and of one the only one. The middle row also has a
    // byte order mark, blanks around id and text, and a carriage return, none of which may reach
    // the result. In the last row B is picked but lacks NoData, so the built-in text is returned.
    const Case cases[] = {
        {"[Português]\nNoData=<Sem dados>\n[Español]\nNoData=<Sin datos>\n[English]\nNoData=<No data>\n",
         "Español", "<Sin datos>"},
        {"\xEF\xBB\xBF; only one language\n[Português]\n  NoData =  <Sem dados>  \r\n", "Português", "<Sem dados>"},
        {"[A]\n[B]\nOther=x\n", "B", "<built in>"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        writeFile(dir.filePath(GridTranslationFile::FileName), c.content);
        GridLocalizer loc;
        // The trailing slash checks that a folder path is accepted with it; the other tests pass
        // the path without.
        EXPECT_TRUE(loc.loadFromFolder(dir.path() + "/"));
        EXPECT_TRUE(loc.isActive());
        EXPECT_EQ(loc.languageName(), QString::fromUtf8(c.language));
        EXPECT_EQ(loc.text("NoData", "<built in>"), QString::fromUtf8(c.text));
    }
}

TEST(GridLocalizer, aFileWithoutLanguagesChangesNothing)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(GridTranslationFile::FileName), "; nothing yet\n\n");
    GridLocalizer loc;
    EXPECT_FALSE(loc.loadFromFolder(dir.path()));
    EXPECT_FALSE(loc.isActive());
    // Switching on has no effect while no language is loaded.
    loc.setActive(true);
    EXPECT_FALSE(loc.isActive());
}

TEST(GridTranslationFile, readsEscapesAndRefusesBrokenLinesWithTheirNumber)
{
    // In the file, \n inside a text stands for a line break and a doubled backslash for one. A
    // line is split at its first '=', so the text of C keeps its own.
    const GridTranslationFile file = GridTranslationFile::parse(
        "# grid texts\n[pt]\nA = um\\ndois\nB=c:\\\\x\nC= a = b\n", "t.ini");
    // Stops here on a wrong count, because the next lines read element 0.
    ASSERT_EQ(file.languages.size(), 1);
    EXPECT_EQ(file.languages[0].texts.value("A"), QStringLiteral("um\ndois"));
    EXPECT_EQ(file.languages[0].texts.value("B"), QStringLiteral("c:\\x"));
    EXPECT_EQ(file.languages[0].texts.value("C"), QStringLiteral("a = b"));

    struct Bad { const char *content; const char *message; };
    const Bad bad[] = {
        {"A=1\n", "t.ini, line 1: a text before the first [language] section"},
        {"[pt]\nno equals sign\n", "t.ini, line 2: expected 'text id = text'"},
        {"[pt]\n=value\n", "t.ini, line 2: expected 'text id = text'"},
        {"[pt\n", "t.ini, line 1: a language section is written [name]"},
        {"[pt]\n[es]\n[pt]\n", "t.ini, line 3: the language [pt] appears twice"},
        {"[pt]\nA=1\n\nA=2\n", "t.ini, line 4: the text id A appears twice in [pt]"},
    };
    for (const Bad &b : bad) {
        try {
            GridTranslationFile::parse(QString::fromUtf8(b.content), "t.ini");
            ADD_FAILURE() << "accepted " << b.content;
        } catch (const GridTranslationError &e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

TEST(GridLocalizer, aBrokenFileIsAnErrorAndLeavesTheLocalizerAsItWas)
{
    QTemporaryDir dir;
    GridLocalizer loc;
    writeFile(dir.filePath(GridTranslationFile::FileName), "[pt]\nNoData=<Sem dados>\n");
    ASSERT_TRUE(loc.loadFromFolder(dir.path()));
    writeFile(dir.filePath(GridTranslationFile::FileName), "[pt]\nbroken\n");
    // The new file must be read completely before the loaded texts are replaced, or the two checks
    // below would find them gone.
    EXPECT_THROW(loc.loadFromFolder(dir.path()), GridTranslationError);
    EXPECT_TRUE(loc.isActive());
    EXPECT_EQ(loc.text("NoData", "x"), QStringLiteral("<Sem dados>"));
    // Switching off hides the translation although it is still loaded.
    loc.setActive(false);
    EXPECT_EQ(loc.text("NoData", "x"), QStringLiteral("x"));
}

} // namespace
