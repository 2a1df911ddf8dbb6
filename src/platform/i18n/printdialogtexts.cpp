#include "printdialogtexts.h"

namespace korax::i18n {

PrintDialogTexts PrintDialogTexts::portuguese()
{
    PrintDialogTexts t;
    t.title = QStringLiteral("Imprimir");
    t.printer = QStringLiteral("&Impressora:");
    t.defaultMark = QStringLiteral("(padrão)");
    t.noPrinter = QStringLiteral("<nenhuma impressora>");
    t.copies = QStringLiteral("&Cópias:");
    t.collate = QStringLiteral("&Agrupar cópias");
    t.pages = QStringLiteral("Páginas");
    t.allPages = QStringLiteral("&Todas");
    t.pageRange = QStringLiteral("&De:");
    t.to = QStringLiteral("at&é:");
    t.printToFile = QStringLiteral("Imprimir em a&rquivo");
    t.fileName = QStringLiteral("&Nome do arquivo:");
    t.browse = QStringLiteral("&Procurar...");
    t.ok = QStringLiteral("OK");
    t.cancel = QStringLiteral("Cancelar");
    t.pdfFilter = QStringLiteral("Arquivos PDF (*.pdf)");
    t.serverGone = QStringLiteral("O servidor de impressão não responde; nada foi enviado para a impressora \"%1\".\n%2");
    t.noSuchQueue = QStringLiteral("A impressora \"%1\" não existe no servidor de impressão; nada foi enviado.");
    t.stopped = QStringLiteral("A impressora \"%1\" está parada; nada foi enviado. Reative-a e imprima de novo.");
    t.notAccepting = QStringLiteral("A impressora \"%1\" não está aceitando trabalhos; nada foi enviado.");
    t.refused = QStringLiteral("A impressora \"%1\" recusou o trabalho; nada foi impresso.\n%2");
    t.noQueueChosen = QStringLiteral("Escolha uma impressora ou imprima em arquivo.");
    t.badRange = QStringLiteral("A página inicial passa da final.");
    return t;
}

PrintDialogTexts PrintDialogTexts::spanish()
{
    PrintDialogTexts t;
    t.title = QStringLiteral("Imprimir");
    t.printer = QStringLiteral("&Impresora:");
    t.defaultMark = QStringLiteral("(predeterminada)");
    t.noPrinter = QStringLiteral("<ninguna impresora>");
    t.copies = QStringLiteral("&Copias:");
    t.collate = QStringLiteral("Intercalar c&opias");
    t.pages = QStringLiteral("Páginas");
    t.allPages = QStringLiteral("&Todas");
    t.pageRange = QStringLiteral("&Desde:");
    t.to = QStringLiteral("&hasta:");
    t.printToFile = QStringLiteral("Imprimir en a&rchivo");
    t.fileName = QStringLiteral("&Nombre del archivo:");
    t.browse = QStringLiteral("&Examinar...");
    t.ok = QStringLiteral("Aceptar");
    t.cancel = QStringLiteral("Cancelar");
    t.pdfFilter = QStringLiteral("Archivos PDF (*.pdf)");
    t.serverGone = QStringLiteral("El servidor de impresión no responde; no se envió nada a la impresora \"%1\".\n%2");
    t.noSuchQueue = QStringLiteral("La impresora \"%1\" no existe en el servidor de impresión; no se envió nada.");
    t.stopped = QStringLiteral("La impresora \"%1\" está detenida; no se envió nada. Reactívela e imprima de nuevo.");
    t.notAccepting = QStringLiteral("La impresora \"%1\" no acepta trabajos; no se envió nada.");
    t.refused = QStringLiteral("La impresora \"%1\" rechazó el trabajo; no se imprimió nada.\n%2");
    t.noQueueChosen = QStringLiteral("Elija una impresora o imprima en archivo.");
    t.badRange = QStringLiteral("La página inicial es posterior a la final.");
    return t;
}

PrintDialogTexts PrintDialogTexts::english()
{
    PrintDialogTexts t;
    t.title = QStringLiteral("Print");
    t.printer = QStringLiteral("&Printer:");
    t.defaultMark = QStringLiteral("(default)");
    t.noPrinter = QStringLiteral("<no printer>");
    t.copies = QStringLiteral("&Copies:");
    t.collate = QStringLiteral("C&ollate");
    t.pages = QStringLiteral("Pages");
    t.allPages = QStringLiteral("&All");
    t.pageRange = QStringLiteral("&From:");
    t.to = QStringLiteral("&to:");
    t.printToFile = QStringLiteral("Print to fil&e");
    t.fileName = QStringLiteral("File &name:");
    t.browse = QStringLiteral("&Browse...");
    t.ok = QStringLiteral("OK");
    t.cancel = QStringLiteral("Cancel");
    t.pdfFilter = QStringLiteral("PDF files (*.pdf)");
    t.serverGone = QStringLiteral("The print server does not answer; nothing was sent to the printer \"%1\".\n%2");
    t.noSuchQueue = QStringLiteral("The printer \"%1\" is not on the print server; nothing was sent.");
    t.stopped = QStringLiteral("The printer \"%1\" is stopped; nothing was sent. Resume it and print again.");
    t.notAccepting = QStringLiteral("The printer \"%1\" is not accepting jobs; nothing was sent.");
    t.refused = QStringLiteral("The printer \"%1\" refused the job; nothing was printed.\n%2");
    t.noQueueChosen = QStringLiteral("Choose a printer or print to a file.");
    t.badRange = QStringLiteral("The first page comes after the last.");
    return t;
}

PrintDialogTexts PrintDialogTexts::forLanguage(const QString &languageName)
{
    if (languageName.compare(QLatin1String("Spanish"), Qt::CaseInsensitive) == 0)
        return spanish();
    if (languageName.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0)
        return english();
    return portuguese();
}

PrintDialogTexts &PrintDialogTexts::current()
{
    static PrintDialogTexts texts = portuguese();
    return texts;
}

} // namespace korax::i18n
