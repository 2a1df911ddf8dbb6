/*
 * Checks how cellText turns a raw field value, its type and an optional display format into the
 * text a cell shows. Each CellCase holds one input and its expected text, and the fixture puts
 * known separators and a short date format into the shared format settings before cellText runs,
 * then restores them. The table covers nulls, numbers, dates with and without a time, and day
 * counts outside the calendar.
 */
#include "celltext.h"

#include "formatting.h"

#include <QDate>

#include <limits>

#include <gtest/gtest.h>

using korax::db::FieldType;
using namespace korax;

namespace {

// One row of the value table. An empty displayFormat selects the type's plain form: 1234.5 shows
// as "1234,5" with it and as "1.234,50" with "#,0.00".
struct CellCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of characters GoogleTest accepts there.
    const char *name;
    QVariant value;
    FieldType type;
    const char *displayFormat;
    const char *expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const CellCase &c, std::ostream *os)
{
    *os << c.name;
}

class CellTextTest : public ::testing::TestWithParam<CellCase>
{
protected:
    // The settings are shared by the whole program, so they are copied before being changed;
    // otherwise later tests would inherit these separators.
    void SetUp() override
    {
        m_saved = format::formatSettings();
        format::formatSettings().decimalSeparator = QLatin1Char(',');
        format::formatSettings().thousandSeparator = QLatin1Char('.');
        format::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    }
    void TearDown() override { format::formatSettings() = m_saved; }

private:
    format::FormatSettings m_saved;
};

// The day count of 9 March 2024 at midnight. The fraction is the time of day, so kDay + 0.5 is
// noon and shows as "09/03/2024 12:00:00", while kDay alone shows no time.
const double kDay = format::fromDate(QDate(2024, 3, 9));

TEST_P(CellTextTest, showsTheValueInTheModulesFormats)
{
    const CellCase &c = GetParam();
    EXPECT_EQ(ui::cellText(c.value, c.type, QString::fromUtf8(c.displayFormat)).toStdString(),
              std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values, CellTextTest,
    ::testing::Values(
        CellCase{"nullNumber", QVariant(), FieldType::Float, "", ""},
        CellCase{"nullDate", QVariant(), FieldType::DateTime, "dd/mm/yyyy", ""},
        CellCase{"floatPlain", QVariant(1234.5), FieldType::Float, "", "1234,5"},
        CellCase{"floatFormatted", QVariant(1234.5), FieldType::Float, "#,0.00", "1.234,50"},
        CellCase{"integerPlain", QVariant(qlonglong(42)), FieldType::Integer, "", "42"},
        CellCase{"countFormat", QVariant(qlonglong(1234)), FieldType::Integer, "Total:,0",
                 "Total:1.234"},
        CellCase{"dateAtMidnight", QVariant(kDay), FieldType::DateTime, "", "09/03/2024"},
        CellCase{"dateWithTime", QVariant(kDay + 0.5), FieldType::DateTime, "", "09/03/2024 12:00:00"},
        CellCase{"dateFormatted", QVariant(kDay + 0.5), FieldType::DateTime, "dd/mm/yyyy hh:nn",
                 "09/03/2024 12:00"},
        CellCase{"text", QVariant(QStringLiteral("Picanha")), FieldType::String, "", "Picanha"},
        // a stored day count that is no date shows as such, it never throws out of painting
        CellCase{"dateBeyondYear9999", QVariant(1e300), FieldType::DateTime, "", "#####"},
        CellCase{"dateFormattedBeyond", QVariant(-1e300), FieldType::DateTime, "dd/mm/yyyy", "#####"},
        CellCase{"dateInfinite", QVariant(std::numeric_limits<double>::infinity()), FieldType::Date, "", "#####"},
        CellCase{"lastDate", QVariant(2958465.5), FieldType::DateTime, "", "31/12/9999 12:00:00"}),
    [](const ::testing::TestParamInfo<CellCase> &info) { return std::string(info.param.name); });

} // namespace
