// The print window base's exports: query rows to an xlsx file or into the spreadsheet
// application, a report to a PDF file, and opening an exported file for the user.
#include "C_Print_Form5.h"

#include "U_RelatorioExportar.h"
#include "queryworkbook.h"
#include "replacefile.h"

#include "application.h"
#include "desktopopen.h"
#include "formatting.h"
#include "messagebox.h"
#include "officeerror.h"
#include "viewer/reportoutput.h"
#include "scopedcursor.h"

#include <korax/db/dataset.h>
#include <korax/db/field.h>

#include "model/report.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <optional>
#include <stdexcept>
#include <vector>

using korax::db::FieldType;
using korax::io::ReadOnlyFile;
using korax::office::AutomationDate;
using korax::office::AutomationObject;
using korax::office::OfficeError;
using korax::ui::MessageButtons;
using korax::ui::MessageDialogType;


namespace {

const QString kOverwriteQuestion =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExported = QStringLiteral("Relatório exportado com sucesso");

// The overwrite question: nothing when the user answered No, else whether a read-only file
// at the path may be replaced (only once the user confirmed overwriting it). What no answer
// lets the export replace (a folder, a device, a server's file) is not asked about: the
// writer refuses it with its reason.
std::optional<ReadOnlyFile> mayWrite(const QString &path)
{
    if (!QFileInfo::exists(path) || !korax::io::refusalToWrite(path, ReadOnlyFile::Replace).empty())
        return ReadOnlyFile::Refuse;
    if (korax::ui::messageDlg(kOverwriteQuestion, MessageDialogType::Warning, MessageButtons::YesNo)
        != korax::ui::mrYes)
        return std::nullopt;
    return ReadOnlyFile::Replace;
}

bool parsesAsFloat(const QString &text, double &value)
{
    try {
        value = korax::format::strToFloat(text);
        return true;
    } catch (const korax::format::ConversionError &) {
        return false;
    }
}

// A date typed in the order of the short date format, separated by the date separator; a
// two-digit year is taken in this century.
bool parsesAsDate(const QString &text, double &value)
{
    const korax::format::FormatSettings &settings = korax::format::formatSettings();
    const QStringList parts = text.trimmed().split(settings.dateSeparator);
    if (parts.size() != 3)
        return false;
    QString order;
    for (const QChar c : settings.shortDateFormat.toLower())
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int number = parts[i].trimmed().toInt(&ok);
        if (!ok || parts[i].trimmed().isEmpty())
            return false;
        (order[i] == u'd' ? day : order[i] == u'm' ? month : year) = number;
        if (order[i] == u'y' && parts[i].trimmed().size() <= 2)
            year += 2000;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    value = korax::format::fromDate(date);
    return true;
}

} // namespace

void TF_Print_Form5::exportar_excel2(korax::db::DataSet *Q_Registro, const QString &caminho)
{
    try {
        if (!Q_Registro)
            throw std::invalid_argument("no query");
        writeQueryWorkbook(*Q_Registro, caminho);
        if (korax::ui::messageBox(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                                  korax::ui::kCompletedCaption, MessageButtons::YesNo,
                                  korax::ui::MessageIcon::Question)
            == korax::ui::mrYes)
            abrir_planilha(caminho);
    } catch (...) {
        // One message for every failure; the error goes no further.
        korax::ui::messageDlg(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                             "programa: Office ou OpenOffice."),
                              MessageDialogType::Information, MessageButtons::Ok);
    }
}

void TF_Print_Form5::exportar_excel(korax::db::DataSet *Q_Registro, const QString &caminho,
                                    qint32 NumeroTotalColunas)
{
    if (!Q_Registro)
        throw std::invalid_argument("exportar_excel: no query");
    const std::optional<ReadOnlyFile> readOnly = mayWrite(caminho);
    if (!readOnly)
        return;
    // A target the office must not replace fails before the office starts.
    korax::office::requireWorkbookTarget(caminho, *readOnly);
    // Always a new instance; it is quit on every way out, the workbook with it.
    AutomationObject excel = korax::office::createOleObject(QStringLiteral("Excel.Application"));
    struct QuitOnExit
    {
        AutomationObject &application;
        bool quit = false;
        ~QuitOnExit()
        {
            if (!quit) {
                try {
                    application.call(QStringLiteral("Quit"));
                } catch (const OfficeError &) {
                    // Releasing the last reference ends the instance anyway.
                }
            }
        }
    } quitOnExit{excel};

    AutomationObject sheet;
    if (excel.getObject(QStringLiteral("Workbooks")).get(QStringLiteral("Count")).toInt() == 0)
        sheet = excel.getObject(QStringLiteral("Workbooks"))
                    .callObject(QStringLiteral("Add"), {QVariant::fromValue<qint16>(-4167)})
                    .getObject(QStringLiteral("WorkSheets"), {1});
    else
        sheet = excel.getObject(QStringLiteral("WorkBooks"), {1}).getObject(QStringLiteral("WorkSheets"), {1});

    const int n = NumeroTotalColunas == 0 ? Q_Registro->fieldCount() : NumeroTotalColunas;
    {
        korax::ui::ScopedCursor cursor(this, korax::ui::CursorKind::SqlWait);
        Q_Registro->first();
        // The widths are only changed here, so each column's is read once and followed locally.
        std::vector<AutomationObject> columns(size_t(qMax(n, 0)));
        std::vector<double> widths(size_t(qMax(n, 0)), -1);
        auto width = [&](int i) -> double & {
            double &w = widths[size_t(i - 1)];
            if (w < 0) {
                columns[size_t(i - 1)] = sheet.getObject(QStringLiteral("Columns"), {i});
                w = columns[size_t(i - 1)].get(QStringLiteral("ColumnWidth")).toDouble();
            }
            return w;
        };
        auto setWidth = [&](int i, int newWidth) {
            columns[size_t(i - 1)].put(QStringLiteral("ColumnWidth"), newWidth);
            widths[size_t(i - 1)] = newWidth;
        };
        for (int j = 1; !Q_Registro->eof(); ++j) {
            for (int i = 1; i <= n; ++i) {
                if (i > Q_Registro->fieldCount())
                    throw std::out_of_range(QStringLiteral("The query has %1 fields; %2 were asked for.")
                                                .arg(Q_Registro->fieldCount())
                                                .arg(n)
                                                .toStdString());
                const korax::db::Field &field = Q_Registro->field(i - 1);
                if (j == 1) {
                    const QString name = fieldDisplayName(field);
                    if (width(i) < name.size())
                        setWidth(i, int(name.size()) + 3);
                    sheet.put(QStringLiteral("Cells"), {1, i}, name);
                }
                const QString text = field.asString();
                if (!field.isNull() && width(i) < text.size())
                    setWidth(i, int(text.size()) + 10);
                // A number or date field's text form always reads back as itself; a text field is
                // typed by what its text reads as under the module's separators.
                double number = 0;
                QVariant cell;
                if (field.dataType() == FieldType::Float || field.dataType() == FieldType::Integer)
                    cell = field.asFloat();
                else if (field.dataType() == FieldType::Date || field.dataType() == FieldType::DateTime)
                    cell = QVariant::fromValue(AutomationDate{field.asDateTime()});
                else if (parsesAsFloat(text, number))
                    cell = number;
                else if (parsesAsDate(text, number))
                    cell = QVariant::fromValue(AutomationDate{number});
                else
                    cell = text;
                sheet.put(QStringLiteral("Cells"), {j + 1, i}, cell);
            }
            Q_Registro->next();
        }
    }
    excel.getObject(QStringLiteral("WorkBooks"), {1}).call(QStringLiteral("SaveAs"), {caminho});
    quitOnExit.quit = true;
    excel.call(QStringLiteral("Quit"));
    korax::ui::messageDlg(kExported, MessageDialogType::Information, MessageButtons::Ok);
}

void TF_Print_Form5::exportar_pdf(korax::report::Report *ppRelatorio, const QString &caminho)
{
    if (!ppRelatorio)
        throw std::invalid_argument("exportar_pdf: no report");
    const std::optional<ReadOnlyFile> readOnly = mayWrite(caminho);
    if (!readOnly)
        return;
    ppRelatorio->deviceType = korax::report::DeviceType::PdfFile;
    ppRelatorio->textFileName = caminho;
    ppRelatorio->showPrintDialog = false;
    {
        // The answer holds for this export only.
        const QScopedValueRollback confirmed(ppRelatorio->replaceReadOnlyFile, *readOnly == ReadOnlyFile::Replace);
        korax::report::printReport(*ppRelatorio, this);
    }
    korax::ui::messageDlg(kExported, MessageDialogType::Information, MessageButtons::Ok);
}

void TF_Print_Form5::abrir_planilha(const QString &arquivo)
{
    try {
        abrir_excel(arquivo);
        return;
    } catch (const std::exception &) {
    }
    try {
        abrir_openoffice(arquivo);
        return;
    } catch (const std::exception &) {
    }
    korax::ui::messageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                         "Verifique se algum destes softwares estão instalado!"),
                          korax::ui::kWarningCaption, MessageButtons::Ok, korax::ui::MessageIcon::Warning);
}

void TF_Print_Form5::abrir_excel(const QString &arquivo)
{
    // On this desktop the spreadsheet application is whatever opens the file's type.
    korax::office::openWithDefaultApplication(arquivo);
}

void TF_Print_Form5::abrir_openoffice(const QString &arquivo)
{
    try {
        OpenOffice = korax::office::getActiveOleObject(QStringLiteral("com.sun.star.ServiceManager"));
    } catch (const OfficeError &) {
        OpenOffice = korax::office::createOleObject(QStringLiteral("com.sun.star.ServiceManager"));
    }
    try {
        OpenDesktop = korax::office::getActiveOleObject(QStringLiteral("com.sun.star.frame.Desktop"));
    } catch (const OfficeError &) {
        OpenDesktop = OpenOffice.callObject(QStringLiteral("createInstance"),
                                            {QStringLiteral("com.sun.star.frame.Desktop")});
    }
    DocOpenOffice = OpenDesktop.callObject(QStringLiteral("LoadComponentFromURL"),
                                           {openOfficeUrl(arquivo), QStringLiteral("_blank"), 0, QVariantList()});
}

// "file:///" and the path with forward slashes, nothing encoded; an absolute path's own
// leading slash is the third one.
QString TF_Print_Form5::openOfficeUrl(const QString &arquivo)
{
    QString path = arquivo;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return QStringLiteral("file:///") + path;
}

void TF_Print_Form5::exportar_relatorio(korax::db::DataSet *Q_Registro, korax::report::Report *ppRelatorio,
                                        qint32 NumeroTotalColunas)
{
    auto *dialog = TF_Single_Form5::create<TF_RelatorioExportar>();
    if (auto *app = korax::ui::Application::instance())
        app->own(dialog);
    F_RelatorioExportar = dialog;
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    try {
        dialog->showModal();
    } catch (...) {
        dialog->release();
        throw;
    }
    dialog->release();
}
