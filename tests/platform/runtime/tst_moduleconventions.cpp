#include "formatsettings.h"
#include "hostfolder.h"
#include "environmentvalue.h"
#include "moduleconventions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

#include <optional>

using korax::format::formatSettings;

namespace {

class ModuleConventions : public ::testing::Test
{
protected:
    void SetUp() override { m_saved = formatSettings(); }
    void TearDown() override { formatSettings() = m_saved; }
    korax::format::FormatSettings m_saved;
};

// The plant's locale writes 1.234,56; the C locale 1,234.56.
std::pair<QChar, QChar> localeSeparators()
{
    if (QLocale::system().name().startsWith(QLatin1String("pt")))
        return {QLatin1Char(','), QLatin1Char('.')};
    return {QLatin1Char('.'), QLatin1Char(',')};
}

TEST_F(ModuleConventions, SeparatorsFollowTheLocaleUnlessOneCharacterIsGivenInTheEnvironment)
{
    const auto [localeDecimal, localeThousand] = localeSeparators();
    struct Case
    {
        const char *name;
        std::optional<QByteArray> decimal;
        std::optional<QByteArray> thousand;
        QChar expectedDecimal;
        QChar expectedThousand;
    };
    const Case cases[] = {
        {"unset", std::nullopt, std::nullopt, localeDecimal, localeThousand},
        {"both given", QByteArray("'"), QByteArray("_"), QLatin1Char('\''), QLatin1Char('_')},
        {"only the decimal", QByteArray(","), std::nullopt, QLatin1Char(','), localeThousand},
        {"empty is ignored", QByteArray(""), QByteArray(""), localeDecimal, localeThousand},
        {"two characters are ignored", QByteArray(",,"), QByteArray(".."), localeDecimal, localeThousand},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentValue decimal("KORAX_DECIMAL_SEPARATOR", c.decimal);
        const EnvironmentValue thousand("KORAX_THOUSAND_SEPARATOR", c.thousand);
        formatSettings().decimalSeparator = QLatin1Char('#');
        formatSettings().thousandSeparator = QLatin1Char('#');
        korax::runtime::applyModuleConventions();
        EXPECT_EQ(formatSettings().decimalSeparator, c.expectedDecimal);
        EXPECT_EQ(formatSettings().thousandSeparator, c.expectedThousand);
    }
}

TEST_F(ModuleConventions, TheShortDateIsTheModulesAndCallsOverrideWhatStartUpSet)
{
    formatSettings().shortDateFormat = QStringLiteral("yyyy-mm-dd");
    korax::runtime::applyModuleConventions();
    EXPECT_EQ(formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));

    korax::runtime::overrideSeparators(QLatin1Char(','), QLatin1Char('.'));
    korax::runtime::setShortDateFormat(QStringLiteral("dd-mm-yy"));
    EXPECT_EQ(formatSettings().decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(formatSettings().thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(formatSettings().shortDateFormat, QStringLiteral("dd-mm-yy"));
}

TEST(HostFolder, IsTheProgramsFolderEndingWithASeparator)
{
    const QString folder = korax::runtime::exeDir();
    EXPECT_TRUE(folder.endsWith(QDir::separator()));
    EXPECT_TRUE(QFileInfo::exists(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

} // namespace
