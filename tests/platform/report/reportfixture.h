#pragma once

#include "layout/layoutengine.h"
#include "model/report.h"
#include "model/tabledatasource.h"

#include <QDateTime>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace korax::report::test {

// A portrait A4 list: page header "Lista" (element "hdr"), title "Título" ("title"),
// detail NAME ("name") and VALUE as "#,0.00" ("value"), summary sum of VALUE ("total"),
// page footer with the page number ("pageNo") and the print date ("printDate").
struct ListFixture
{
    ListFixture();

    // Adds rows named "Row 1".., five to a GRP value, VALUE as given or the row number.
    void addRows(int count, std::optional<double> value = std::nullopt);

    TableDataSource data{{{"GRP", FieldKind::Text}, {"NAME", FieldKind::Text},
                          {"VALUE", FieldKind::Number}, {"BASE", FieldKind::DateTime}}};
    Report report;
    std::unique_ptr<LayoutEngine> engine;

    static constexpr Micron headerHeight = 10000;
    static constexpr Micron titleHeight = 8000;
    static constexpr Micron detailHeight = 5000;
    static constexpr Micron summaryHeight = 6000;
    static constexpr Micron footerHeight = 7000;
};

// Adds "N de M" ("of", auto-sized) to the page footer: the report then prints its page total.
void addPageOfCount(ListFixture &f);

// Body rows of a page in the list: how many details fit below the header.
int detailsPerPage(const Report &report, Micron detailHeight, bool firstPage);

// Collects the warnings Qt logs while it lives.
struct WarningCatcher
{
    WarningCatcher()
    {
        messages().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                messages() << text;
        });
    }
    ~WarningCatcher() { qInstallMessageHandler(previous); }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
};

// A fixed clock for the print date.
QDateTime fixedNow();

// Texts of an element over all pages of an engine, with their page numbers.
struct FoundText
{
    int page;
    QRect rect;
    QString text;
};
std::vector<FoundText> findTexts(LayoutEngine &engine, const QString &elementName);

} // namespace korax::report::test
