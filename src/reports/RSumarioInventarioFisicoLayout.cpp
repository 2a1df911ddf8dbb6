#include "RSumarioInventarioFisicoLayout.h"

#include "model/arialfont.h"
#include "model/elementfactories.h"
#include "model/report.h"

#include <memory>

using namespace korax::report;
using namespace korax::report::elements;

namespace {

// Designed in thousandths of a millimetre from the printable area's left edge.
constexpr Micron kPrintableWidth = 284163;
constexpr Micron kRuleHeight = 265; // 0.75 pt

const QString kUnits = QStringLiteral("#,0;-#,0");
const QString kWeight = QStringLiteral("#,0.00;-#,0.00");

// Every rule of the summary runs across the printable area.
Line fullRule(const QString &name, Micron top)
{
    return rule(name, {0, top, kPrintableWidth, kRuleHeight});
}

// One of the three boxes that frame the column heads.
Shape headBox(const QString &name, Micron left)
{
    return box(name, {left, 31485, 50800, 13229});
}

void buildPageHeader(Band &band)
{
    band.name = QStringLiteral("ppHeaderBand2");
    band.height = 44715;
    const ReportFont caption = arialFont(8, false, true);
    const Qt::Alignment right = Qt::AlignRight;

    band.add(label("ppLabel19", "Sumário de Inventário", {227542, 3704, 55563}, arialFont(14, true), right));
    band.add(fullRule("ppLine1", 10583));

    band.add(label("ppLabel3", "Inventário:", {4498, 12171, 13229}, caption, right));
    band.add(field("ppDBText3", "ID_INVENTARIO", {18256, 12171, 21696}, caption, {}, Qt::AlignLeft, true));
    band.add(label("ppLabel4", "Data:", {47890, 12171, 6879}, caption, right));
    band.add(field("ppDBText4", "DATA", {55298, 12171, 18785}, caption, "dd/mm/yyyy"));
    band.add(label("ppLabel12", "Situação:", {5821, 16140, 11906}, caption, right));
    band.add(field("ppDBText13", "DESCRICAO_SITUACAO", {18256, 16140, 110331}, caption));
    band.add(label("ppLabel2", "Almoxarifado:", {529, 20108, 17198}, caption, right));
    band.add(field("ppDBText2", "ALMOXARIFADO", {18256, 20108, 110596}, caption));
    band.add(label("ppLabel7", "Data Base:", {3439, 30692, 14288}, caption, right));
    band.add(field("ppDBText23", "DATA_BASE_ESTOQUE", {18256, 30692, 19315}, caption, "dd/mm/yyyy"));
    band.add(label("ppLabel13", "Data Início Contagem:", {226219, 12171, 28310}, caption, right));
    band.add(field("ppDBText11", "DATA_INICIO_CONTAGEM", {255059, 12171, 27252}, caption, "dd/mm/yyyy hh:mm"));
    band.add(label("ppLabel14", "Data Fim Contagem:", {228336, 15875, 26194}, caption, right));
    band.add(field("ppDBText12", "DATA_FIM_CONTAGEM", {255059, 15875, 27252}, caption, "dd/mm/yyyy hh:mm"));

    // Column heads: three boxes, each with a group caption over two column captions.
    band.add(headBox("ppShape1", 132557));
    band.add(headBox("ppShape2", 183092));
    band.add(headBox("ppShape5", 233628));
    const ReportFont column = arialFont(8);
    const ReportFont group = arialFont(8, true);
    band.add(label("ppLabel5", "Produto", {3059, 40481, 9906}, column, right));
    band.add(label("ppLabel6", "Descrição", {14288, 40481, 12615}, column));
    band.add(label("ppLabel25", "Saldo Anterior", {132821, 34396, 50271}, group, Qt::AlignHCenter));
    band.add(label("ppLabel16", "Qtde", {146050, 40746, 6138}, column, right));
    band.add(label("ppLabel17", "Peso", {171980, 40746, 6350}, column, right));
    band.add(label("ppLabel15", "Etiquetas Lidas", {183621, 34396, 50006}, group, Qt::AlignHCenter));
    band.add(label("ppLabel34", "Qtde", {196321, 40746, 6085}, column, right));
    band.add(label("ppLabel35", "Peso", {222780, 40746, 6350}, column, right));
    band.add(label("ppLabel20", "Variação", {233892, 34396, 50271}, group, Qt::AlignHCenter));
    band.add(label("ppLabel8", "Qtde", {248444, 40746, 6085}, column, right));
    band.add(label("ppLabel9", "Peso", {273844, 40746, 6350}, column, right));
    band.add(fullRule("ppLine5", 39688));
    band.add(fullRule("ppLine3", 44450));
}

void buildDetail(Band &band)
{
    band.name = QStringLiteral("ppDetailBand3");
    band.height = 4498;
    const Micron top = 794;
    const ReportFont bold = arialFont(7, true);
    const ReportFont plain = arialFont(7);
    const Qt::Alignment right = Qt::AlignRight;
    band.add(field("ppDBText5", "CODIGO_PRODUTO", {0, top, 12965}, bold, {}, right));
    band.add(field("ppDBText6", "DESCRICAO", {14288, top, 79111}, bold));
    band.add(field("ppDBText7", "SALDO_ANTERIOR_UN", {139436, top, 12700}, plain, kUnits, right));
    band.add(field("ppDBText8", "SALDO_ANTERIOR_KG", {153988, top, 24342}, plain, kWeight, right));
    band.add(field("ppDBText20", "CONTAGEM_UN", {191823, top, 10583}, plain, kUnits, right));
    band.add(field("ppDBText21", "CONTAGEM_KG", {207434, top, 21696}, plain, kWeight, right));
    band.add(field("ppDBText18", "DIVERGENCIA_UN", {241300, top, 13229}, plain, kUnits, right));
    band.add(field("ppDBText19", "DIVERGENCIA_KG", {258763, top, 21431}, plain, kWeight, right, true));
}

void buildSummary(Band &band)
{
    band.name = QStringLiteral("ppSummaryBand1");
    band.height = 7144;
    const Micron top = 1323;
    const ReportFont totalFont = arialFont(8, true);
    band.add(fullRule("ppLine2", 0));
    band.add(sum("ppDBCalc1", "SALDO_ANTERIOR_UN", {136790, top, 15346}, totalFont, kUnits, Qt::AlignRight));
    band.add(sum("ppDBCalc2", "SALDO_ANTERIOR_KG", {153459, top, 24871}, totalFont, kWeight, Qt::AlignRight));
    band.add(sum("ppDBCalc8", "CONTAGEM_UN", {192617, top, 9790}, totalFont, kUnits, Qt::AlignRight));
    band.add(sum("ppDBCalc7", "CONTAGEM_KG", {206640, top, 22490}, totalFont, kWeight, Qt::AlignRight));
    band.add(sum("ppDBCalc10", "DIVERGENCIA_UN", {242888, top, 11642}, totalFont, kUnits, Qt::AlignRight));
    band.add(sum("ppDBCalc9", "DIVERGENCIA_KG", {258763, top, 21431}, totalFont, kWeight, Qt::AlignRight, true));
    band.add(fullRule("ppLine6", 5556));
}

void buildPageFooter(Band &band)
{
    band.name = QStringLiteral("ppFooterBand2");
    band.height = 5027;
    const Micron top = 529;
    const ReportFont font = arialFont(9);
    Line thin = fullRule("ppLine7", 0);
    thin.weight = 0.25;
    band.add(thin);
    band.add(label("ppLabel28", "VELDRANE Software", {0, top, 29422}, font));
    band.add(label("ppLabel1", "Usuário:", {73290, top, 14817}, font, Qt::AlignRight));
    band.add(field("ppDBText1", "USUARIO", {88371, top, 0}, font, {}, Qt::AlignLeft, true));
    band.add(label("ppLabel29", "Emissão:", {224103, top, 14023}, font));

    band.add(systemVariable("ppSystemVariable5", SystemVariableKind::PrintDate, {239448, top, 16404}, font));
    band.add(label("ppLabel30", "Página:", {264584, top, 10837}, font));
    band.add(systemVariable("ppSystemVariable6", SystemVariableKind::PageNumber, {280723, top, 1852}, font,
                            Qt::AlignRight));
}

// The labels read for one product, six to a row between two rules.
std::shared_ptr<Report> buildLabelList(const Report &main, DataSource *caixas)
{
    auto child = std::make_shared<Report>();
    child->name = QStringLiteral("subRelatorioCaixas");
    child->page = main.page;
    child->pipeline = caixas;
    child->columns.count = 6;
    child->columns.starts = {6350, 39246, 72141, 105037, 137932, 170828};
    child->columns.width = 32896;

    child->title.name = QStringLiteral("ppTitleBand1");
    child->title.height = 529;
    child->title.add(fullRule("ppLine8", 0));

    Band &detail = child->detail;
    detail.name = QStringLiteral("ppDetailBand1");
    detail.height = 3704;
    const ReportFont font = arialFont(7);
    detail.add(field("ppDBText9", "NUMERO_CAIXA", {529, 0, 19579}, font));
    detail.add(field("ppDBText10", "PESO", {20638, 0, 11113}, font, QStringLiteral("#,0.00"), Qt::AlignRight));
    detail.add(rule("ppLine4", {32279, 0, 0, 3704}, LinePosition::Left));

    child->columnHeader.name = QStringLiteral("ppColumnHeaderBand1");
    child->columnFooter.name = QStringLiteral("ppColumnFooterBand1");
    child->summary.name = QStringLiteral("ppSummaryBand2");
    child->summary.height = 2646;
    child->summary.add(fullRule("ppLine9", 0));
    return child;
}

} // namespace

void buildRSumarioInventarioFisicoLayout(Report &report, DataSource *relatorio, DataSource *caixas)
{
    report.name = QStringLiteral("ppReport");
    report.documentName = QStringLiteral("Report");
    report.deviceType = DeviceType::Screen;
    report.allowPrintToFile = true;
    report.showPrintDialog = true;
    report.textFileName = Report::defaultFileName();
    report.pipeline = relatorio;

    PageSetup &page = report.page;
    page.paperName = QStringLiteral("A4");
    page.orientation = Orientation::Landscape;
    page.paperWidth = 296863;
    page.paperHeight = 210079;
    page.marginLeft = 6350;
    page.marginRight = 6350;
    page.marginTop = 6350;
    page.marginBottom = 8890;

    buildPageHeader(report.pageHeader);
    buildDetail(report.detail);
    buildSummary(report.summary);
    buildPageFooter(report.pageFooter);

    Group group;
    group.name = QStringLiteral("ppGroup1");
    group.breakField = QStringLiteral("ID_INVENTARIO_PRODUTO");
    group.keepTogether = true;
    group.header.name = QStringLiteral("ppGroupHeaderBand1");
    group.header.height = 0;
    group.footer.name = QStringLiteral("RodapeProduto");
    group.footer.height = 3969;
    group.footer.stretch = true;

    SubReport labels;
    labels.name = QStringLiteral("subRelatorioCaixas");
    labels.left = 0;
    labels.top = 265;
    labels.width = kPrintableWidth;
    labels.height = 3704;
    labels.report = buildLabelList(report, caixas);
    group.footer.add(labels);
    report.groups = {group};
}
