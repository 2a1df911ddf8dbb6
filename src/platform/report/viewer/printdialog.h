#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korax::report {

// What the user chose in the print dialog.
struct PrintChoice
{
    QString queue;     // empty with print to file
    bool toFile = false;
    QString fileName;
    int copies = 1;
    bool collate = true;
    int fromPage = 1;  // 1-based; toPage 0: to the end
    int toPage = 0;
};

// The report engine's print dialog: the print server's queues with its default chosen,
// copies and collation, all pages or a range, and print to a file when the report allows
// it. Its texts are PrintDialogTexts::current(), the module's language.
class PrintDialog : public QDialog
{
    Q_OBJECT

public:
    // `fileName`: the default of print to file. `pageCount`: the report's pages, 0 while not
    // known (the range is then open-ended).
    PrintDialog(bool allowPrintToFile, const QString &fileName, int pageCount, QWidget *parent = nullptr);

    PrintChoice choice() const;
    // Why the queue list is empty ("" when the server answered).
    QString serverProblem() const { return m_serverProblem; }

    void accept() override;

private:
    void loadQueues();
    void updateEnabled();
    void browse();

    QComboBox *m_printer = nullptr;
    QSpinBox *m_copies = nullptr;
    QCheckBox *m_collate = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_range = nullptr;
    QSpinBox *m_from = nullptr;
    QSpinBox *m_to = nullptr;
    QCheckBox *m_toFile = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_browse = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QString m_serverProblem;
};

} // namespace korax::report
