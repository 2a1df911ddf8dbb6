#include "ProcessarContabilizacaoInconsistenciaLayout.h"

#include "model/arialfont.h"
#include "model/report.h"

using namespace korax::report;

namespace {

constexpr Micron kRuleWidth = 202142;

struct Box
{
    Micron left;
    Micron top;
    Micron width;
    Micron height;
};

template<typename T>
T placed(T element, const QString &name, Box at, const ReportFont &font, Qt::Alignment alignment)
{
    element.name = name;
    element.left = at.left;
    element.top = at.top;
    element.width = at.width;
    element.height = at.height;
    element.font = font;
    element.alignment = alignment;
    return element;
}

Label label(const QString &name, const QString &text, Box at, const ReportFont &font,
            Qt::Alignment alignment = Qt::AlignLeft)
{
    Label e;
    e.text = text;
    return placed(e, name, at, font, alignment);
}

DBText field(const QString &name, const QString &fieldName, Box at, Qt::Alignment alignment)
{
    DBText e;
    e.field = fieldName;
    return placed(e, name, at, arialFont(8), alignment);
}

Line rule(const QString &name, Micron left, Micron top, Micron height)
{
    Line e;
    e.name = name;
    e.left = left;
    e.top = top;
    e.width = kRuleWidth;
    e.height = height;
    e.position = LinePosition::Top;
    e.weight = 0.75;
    return e;
}

void buildHeader(Band &band)
{
    band.name = QStringLiteral("ppHeaderBand1");
    band.height = 38100;
    const ReportFont caption = arialFont(9, false, true);
    const ReportFont column = arialFont(8);
    band.add(label("ppLabel1", "Relação Inconsistências Contabilização", {99748, 11377, 97102, 5821},
                   arialFont(14, true), Qt::AlignRight));
    band.add(rule("ppLine1", 265, 18256, 1058));
    band.add(label("ppLabel2", "Empresa:", {794, 20638, 14023, 3969}, caption));
    band.add(label("pplbEmpresa", "-", {15610, 20638, 113242, 3969}, caption));
    band.add(label("ppLabel3", "Período:", {2117, 25400, 12700, 3969}, caption));
    band.add(label("pplbPeriodo", "-", {15610, 25400, 67733, 3969}, caption));
    band.add(rule("ppLine2", 0, 32808, 265));
    band.add(label("ppLabel5", "Empresa", {794, 33338, 11113, 3704}, column));
    band.add(label("ppLabel4", "Data", {13229, 33338, 5821, 3704}, column));
    band.add(label("ppLabel8", "Chave", {40217, 33338, 8202, 3704}, column));
    band.add(label("ppLabel6", "Espécie", {49477, 33338, 10054, 3704}, column));
    band.add(label("ppLabel7", "Documento", {86519, 33338, 14288, 3704}, column));
    band.add(label("ppLabel9", "Descrição", {107950, 33338, 12965, 3704}, column));
    band.add(rule("ppLine3", 0, 37306, 265));
}

void buildDetail(Band &band)
{
    band.name = QStringLiteral("ppDetailBand1");
    band.height = 3704;
    band.stretch = true;
    const Micron h = 3704;
    band.add(field("ppDBText5", "CODIGO_EMPRESA", {529, 0, 11113, h}, Qt::AlignRight));
    band.add(field("ppDBText4", "DATA", {13229, 0, 16933, h}, Qt::AlignLeft));
    band.add(field("ppDBText8", "CHAVE", {30956, 0, 17463, h}, Qt::AlignRight));
    band.add(field("ppDBText6", "ESPECIE", {49213, 0, 35983, h}, Qt::AlignLeft));
    band.add(field("ppDBText12", "DOCUMENTO", {86519, 0, 20638, h}, Qt::AlignLeft));
    Memo description;
    description.field = QStringLiteral("DESCRICAO_ERRO");
    description.wordWrap = true;
    description.stretch = true;
    band.add(placed(description, QStringLiteral("ppDBMemo1"), {107950, 0, 85461, h}, arialFont(8),
                    Qt::AlignLeft));
}

void buildFooter(Band &band)
{
    band.name = QStringLiteral("ppFooterBand1");
    band.height = 5027;
    const ReportFont font = arialFont(9);
    const Micron top = 529;
    const Micron h = 3969;
    band.add(rule("ppLine6", 0, 0, 1058));
    band.add(label("ppLabel28", "Korax - Sistemas Corporativos - RB", {0, top, 52652, h}, font));
    band.add(label("ppLabel29", "Emissão:", {138377, top, 14023, h}, font));
    SystemVariable printDate;
    printDate.kind = SystemVariableKind::PrintDate;
    band.add(placed(printDate, QStringLiteral("ppSystemVariable5"), {153723, top, 16404, h}, font,
                    Qt::AlignLeft));
    band.add(label("ppLabel30", "Pag.:", {178859, top, 7408, h}, font));
    SystemVariable pageNumber;
    pageNumber.kind = SystemVariableKind::PageNumber;
    band.add(placed(pageNumber, QStringLiteral("ppSystemVariable6"), {194998, top, 1852, h}, font,
                    Qt::AlignRight));
}

} // namespace

void buildProcessarContabilizacaoInconsistenciaLayout(Report &report, DataSource *inconsistencias)
{
    report.name = QStringLiteral("Relatorio");
    report.pipeline = inconsistencias;
    report.page = PageSetup{};
    report.page.orientation = Orientation::Portrait;
    report.page.paperWidth = 210079;
    report.page.paperHeight = 296863;
    report.page.marginTop = 6350;
    report.page.marginLeft = 6350;
    report.page.marginRight = 6350;
    report.page.marginBottom = 19050;
    report.allowPrintToFile = true;
    report.textFileName = Report::defaultFileName();
    buildHeader(report.pageHeader);
    buildDetail(report.detail);
    buildFooter(report.pageFooter);
}
