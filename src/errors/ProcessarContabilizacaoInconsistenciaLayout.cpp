#include "ProcessarContabilizacaoInconsistenciaLayout.h"

#include "model/arialfont.h"
#include "model/elementfactories.h"
#include "model/report.h"

using namespace korax::report;
using namespace korax::report::elements;

namespace {

constexpr Micron kRuleWidth = 202142;

// The header's and footer's rules run across the page.
Line rule(const QString &name, Micron left, Micron top, Micron height)
{
    return elements::rule(name, {left, top, kRuleWidth, height});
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
    const ReportFont font = arialFont(8);
    band.add(field("ppDBText5", "CODIGO_EMPRESA", {529, 0, 11113, h}, font, {}, Qt::AlignRight));
    band.add(field("ppDBText4", "DATA", {13229, 0, 16933, h}, font, {}, Qt::AlignLeft));
    band.add(field("ppDBText8", "CHAVE", {30956, 0, 17463, h}, font, {}, Qt::AlignRight));
    band.add(field("ppDBText6", "ESPECIE", {49213, 0, 35983, h}, font, {}, Qt::AlignLeft));
    band.add(field("ppDBText12", "DOCUMENTO", {86519, 0, 20638, h}, font, {}, Qt::AlignLeft));
    Memo description;
    description.field = QStringLiteral("DESCRICAO_ERRO");
    description.wordWrap = true;
    description.stretch = true;
    band.add(placed(description, QStringLiteral("ppDBMemo1"), {107950, 0, 85461, h}, font,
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
    band.add(systemVariable("ppSystemVariable5", SystemVariableKind::PrintDate, {153723, top, 16404, h}, font));
    band.add(label("ppLabel30", "Pag.:", {178859, top, 7408, h}, font));
    band.add(systemVariable("ppSystemVariable6", SystemVariableKind::PageNumber, {194998, top, 1852, h}, font,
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
