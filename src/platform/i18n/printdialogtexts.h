#pragma once

#include <QString>

namespace korax::i18n {

// The report engine's print dialog and its messages in one language. "%1" in a message is
// the queue's name, "%2" what the print server said.
struct PrintDialogTexts
{
    QString title;
    QString printer;
    QString defaultMark;   // after the default queue's name
    QString noPrinter;     // the list when the server has no queue or does not answer
    QString copies;
    QString collate;
    QString pages;
    QString allPages;
    QString pageRange;
    QString to;
    QString printToFile;
    QString fileName;
    QString browse;
    QString ok;
    QString cancel;
    QString pdfFilter;
    QString serverGone;
    QString noSuchQueue;
    QString stopped;
    QString notAccepting;
    QString refused;
    QString noQueueChosen;
    QString badRange;

    static PrintDialogTexts portuguese();
    static PrintDialogTexts spanish();
    static PrintDialogTexts english();
    // By the dispatcher's language name; Portuguese for names it does not know.
    static PrintDialogTexts forLanguage(const QString &languageName);

    // The texts the print dialog uses now; the program's translations set them when the
    // active language changes.
    static PrintDialogTexts &current();
};

} // namespace korax::i18n
