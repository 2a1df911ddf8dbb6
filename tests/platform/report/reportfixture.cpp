#include "reportfixture.h"

#include "formatsettings.h"

namespace korax::report::test {

QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 3, 5), QTime(14, 30));
}

ListFixture::ListFixture()
{
    korax::format::formatSettings() = korax::format::FormatSettings{};
    report.name = "list";
    report.pipeline = &data;

    report.pageHeader.name = "header";
    report.pageHeader.height = headerHeight;
    Label hdr;
    hdr.name = "hdr";
    hdr.text = "Lista";
    hdr.top = 1000;
    hdr.width = 50000;
    hdr.font.pointSize = 14;
    hdr.font.bold = true;
    report.pageHeader.add(hdr);

    report.title.height = titleHeight;
    Label title;
    title.name = "title";
    title.text = "Título";
    title.width = 50000;
    report.title.add(title);

    report.detail.name = "detail";
    report.detail.height = detailHeight;
    DBText name;
    name.name = "name";
    name.field = "NAME";
    name.top = 500;
    name.width = 60000;
    name.font.pointSize = 7;
    report.detail.add(name);
    DBText value;
    value.name = "value";
    value.field = "VALUE";
    value.displayFormat = "#,0.00;-#,0.00";
    value.alignment = Qt::AlignRight;
    value.left = 100000;
    value.top = 500;
    value.width = 30000;
    value.font.pointSize = 7;
    report.detail.add(value);

    report.summary.name = "summary";
    report.summary.height = summaryHeight;
    DBCalc total;
    total.name = "total";
    total.field = "VALUE";
    total.displayFormat = "#,0.00;-#,0.00";
    total.alignment = Qt::AlignRight;
    total.left = 100000;
    total.top = 1000;
    total.width = 30000;
    total.font.bold = true;
    report.summary.add(total);

    report.pageFooter.name = "footer";
    report.pageFooter.height = footerHeight;
    SystemVariable pageNo;
    pageNo.name = "pageNo";
    pageNo.kind = SystemVariableKind::PageNumber;
    pageNo.left = 180000;
    pageNo.top = 500;
    pageNo.width = 5000;
    report.pageFooter.add(pageNo);
    SystemVariable printDate;
    printDate.name = "printDate";
    printDate.kind = SystemVariableKind::PrintDate;
    printDate.left = 100000;
    printDate.top = 500;
    printDate.width = 20000;
    report.pageFooter.add(printDate);

    engine = std::make_unique<LayoutEngine>(report);
    engine->setClock(fixedNow);
}

void ListFixture::addRows(int count, std::optional<double> value)
{
    const int start = data.rowCount();
    for (int i = 1; i <= count; ++i) {
        const int n = start + i;
        data.addRow({QString("G%1").arg((n - 1) / 5), QString("Row %1").arg(n),
                     value.value_or(double(n)), QVariant()});
    }
}

void addPageOfCount(ListFixture &f)
{
    SystemVariable of;
    of.name = "of";
    of.kind = SystemVariableKind::PageNumberOfCount;
    of.left = 20000;
    of.width = 20000;
    of.autoSize = true;
    f.report.pageFooter.add(of);
}

int detailsPerPage(const Report &report, Micron detailHeight, bool firstPage)
{
    const Micron body = report.page.printableHeight() - report.pageHeader.height
                        - report.pageFooter.height - (firstPage ? report.title.height : 0);
    return body / detailHeight;
}

std::vector<FoundText> findTexts(LayoutEngine &engine, const QString &elementName)
{
    std::vector<FoundText> found;
    const int count = engine.pageCount();
    for (int n = 1; n <= count; ++n) {
        for (const TextItem *text : engine.page(n)->texts(elementName))
            found.push_back({n, text->rect, text->text});
    }
    return found;
}

} // namespace korax::report::test
