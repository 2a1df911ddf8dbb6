/*
 * Checks the dispatcher that holds the list of languages and the number of the active one. Setting
 * a number stores it, or 1 if no language has it, and sends a signal only if the active number
 * changed.
 */
#include "langdispatcher.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "qstringprinter.h"

using korax::i18n::LangDispatcher;

namespace {

TEST(LangDispatcher, startsInPortugueseWithTheThreeLanguages)
{
    LangDispatcher d;
    EXPECT_EQ(d.languages(), QStringList({"Portuguese", "Spanish", "English"}));
    EXPECT_EQ(d.activeLanguage(), 1);
    EXPECT_EQ(d.activeLanguageName(), QStringLiteral("Portuguese"));
    // Numbers start at 1, which leaves 0 to mean an unknown name.
    EXPECT_EQ(d.languageNumber(QStringLiteral("English")), 3);
    EXPECT_EQ(d.languageNumber(QStringLiteral("Klingon")), 0);
}

TEST(LangDispatcher, signalsEachRealChangeAndTakesUnknownNumbersAsLanguageOne)
{
    LangDispatcher d;
    QSignalSpy spy(&d, &LangDispatcher::activeLanguageChanged);
    struct Step { int set; int active; int signalCount; };
    // 4 is unknown and becomes 1, a change from 2, so it signals. -7 also becomes 1, but 1 is
    // already active and the count stays at 5.
    const Step steps[] = {
        {3, 3, 1}, {3, 3, 1}, {2, 2, 2}, {4, 1, 3}, {2, 2, 4}, {0, 1, 5}, {-7, 1, 5}, {1, 1, 5},
    };
    for (const Step &s : steps) {
        d.setActiveLanguage(s.set);
        EXPECT_EQ(d.activeLanguage(), s.active) << "set " << s.set;
        EXPECT_EQ(spy.count(), s.signalCount) << "set " << s.set;
    }
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    // The third signal came from setting 4, and it carries the number in force, not the one asked
    // for.
    EXPECT_EQ(spy.at(2).at(0).toInt(), 1);
}

TEST(LangDispatcher, refusesAnEmptyLanguageList)
{
    EXPECT_THROW(LangDispatcher d{QStringList()}, std::invalid_argument);
}

} // namespace
