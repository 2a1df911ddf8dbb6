#include "printdialog.h"

#include "cupsqueue.h"

#include <printdialogtexts.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korax::report {
namespace {

constexpr int kMaxPage = 99999;

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

PrintDialog::PrintDialog(bool allowPrintToFile, const QString &fileName, int pageCount, QWidget *parent)
    : QDialog(parent)
{
    const i18n::PrintDialogTexts &t = i18n::PrintDialogTexts::current();
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(t.title);

    m_printer = new QComboBox;
    m_printer->setObjectName(QStringLiteral("cbPrinter"));
    m_printer->setMinimumWidth(280);
    m_copies = new QSpinBox;
    m_copies->setObjectName(QStringLiteral("sbCopies"));
    m_copies->setRange(1, 999);
    m_collate = new QCheckBox(t.collate);
    m_collate->setObjectName(QStringLiteral("cbCollate"));
    m_collate->setChecked(true);

    auto *printerForm = new QFormLayout;
    printerForm->addRow(buddyLabel(t.printer, m_printer), m_printer);
    auto *copiesRow = new QHBoxLayout;
    copiesRow->addWidget(m_copies);
    copiesRow->addSpacing(12);
    copiesRow->addWidget(m_collate);
    copiesRow->addStretch();
    printerForm->addRow(buddyLabel(t.copies, m_copies), copiesRow);

    auto *pages = new QGroupBox(t.pages);
    m_all = new QRadioButton(t.allPages);
    m_all->setObjectName(QStringLiteral("rbAll"));
    m_all->setChecked(true);
    m_range = new QRadioButton(t.pageRange);
    m_range->setObjectName(QStringLiteral("rbRange"));
    const int last = pageCount > 0 ? pageCount : kMaxPage;
    m_from = new QSpinBox;
    m_from->setObjectName(QStringLiteral("sbFrom"));
    m_from->setRange(1, last);
    m_to = new QSpinBox;
    m_to->setObjectName(QStringLiteral("sbTo"));
    m_to->setRange(1, last);
    m_to->setValue(pageCount > 0 ? pageCount : 1);
    auto *group = new QButtonGroup(this);
    group->addButton(m_all);
    group->addButton(m_range);
    auto *pagesGrid = new QGridLayout(pages);
    pagesGrid->addWidget(m_all, 0, 0, 1, 4);
    pagesGrid->addWidget(m_range, 1, 0);
    pagesGrid->addWidget(m_from, 1, 1);
    pagesGrid->addWidget(buddyLabel(t.to, m_to), 1, 2);
    pagesGrid->addWidget(m_to, 1, 3);
    pagesGrid->setColumnStretch(4, 1);

    m_toFile = new QCheckBox(t.printToFile);
    m_toFile->setObjectName(QStringLiteral("cbPrintToFile"));
    m_fileName = new QLineEdit(fileName);
    m_fileName->setObjectName(QStringLiteral("edtFileName"));
    m_browse = new QPushButton(t.browse);
    m_browse->setObjectName(QStringLiteral("bBrowse"));
    m_browse->setAutoDefault(false);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(buddyLabel(t.fileName, m_fileName));
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_browse);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_buttons->button(QDialogButtonBox::Ok)->setText(t.ok);
    m_buttons->button(QDialogButtonBox::Cancel)->setText(t.cancel);
    m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(printerForm);
    layout->addWidget(pages);
    layout->addWidget(m_toFile);
    layout->addLayout(fileRow);
    layout->addWidget(m_buttons);

    m_toFile->setVisible(allowPrintToFile);
    for (QWidget *w : {static_cast<QWidget *>(m_fileName), static_cast<QWidget *>(m_browse)})
        w->setVisible(allowPrintToFile);
    if (!allowPrintToFile)
        fileRow->itemAt(0)->widget()->setVisible(false);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &PrintDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &PrintDialog::reject);
    connect(m_toFile, &QCheckBox::toggled, this, &PrintDialog::updateEnabled);
    connect(m_range, &QRadioButton::toggled, this, &PrintDialog::updateEnabled);
    connect(m_copies, &QSpinBox::valueChanged, this, &PrintDialog::updateEnabled);
    // Typing a page number means a range.
    for (QSpinBox *box : {m_from, m_to})
        connect(box, &QSpinBox::valueChanged, this, [this] { m_range->setChecked(true); });
    connect(m_browse, &QPushButton::clicked, this, &PrintDialog::browse);

    loadQueues();
    // With no queue to print on, print to file is what is left.
    if (allowPrintToFile && m_printer->count() == 1 && m_printer->itemData(0).toString().isEmpty())
        m_toFile->setChecked(true);
    updateEnabled();
    m_printer->setFocus();
}

void PrintDialog::loadQueues()
{
    const i18n::PrintDialogTexts &t = i18n::PrintDialogTexts::current();
    QList<cups::Queue> queues;
    try {
        queues = cups::queues();
    } catch (const cups::QueueError &error) {
        m_serverProblem = t.serverGone.arg(QString(), error.detail());
    }
    int chosen = 0;
    for (const cups::Queue &queue : queues) {
        QString text = queue.name;
        if (!queue.description.isEmpty() && queue.description != queue.name)
            text += QStringLiteral(" - ") + queue.description;
        if (queue.isDefault) {
            text += QLatin1Char(' ') + t.defaultMark;
            chosen = int(m_printer->count());
        }
        m_printer->addItem(text, queue.name);
    }
    if (queues.isEmpty())
        m_printer->addItem(t.noPrinter, QString());
    m_printer->setCurrentIndex(chosen);
}

void PrintDialog::updateEnabled()
{
    const bool toFile = m_toFile->isChecked();
    m_printer->setEnabled(!toFile);
    m_fileName->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    m_collate->setEnabled(m_copies->value() > 1);
}

void PrintDialog::browse()
{
    const i18n::PrintDialogTexts &t = i18n::PrintDialogTexts::current();
    const QString chosen = QFileDialog::getSaveFileName(this, QString(t.printToFile).remove(QLatin1Char('&')),
                                                        m_fileName->text(), t.pdfFilter);
    if (!chosen.isEmpty())
        m_fileName->setText(chosen);
}

PrintChoice PrintDialog::choice() const
{
    PrintChoice c;
    c.toFile = m_toFile->isChecked();
    c.queue = c.toFile ? QString() : m_printer->currentData().toString();
    c.fileName = m_fileName->text().trimmed();
    c.copies = m_copies->value();
    c.collate = m_collate->isChecked();
    if (m_range->isChecked()) {
        c.fromPage = m_from->value();
        c.toPage = m_to->value();
    }
    return c;
}

void PrintDialog::accept()
{
    const i18n::PrintDialogTexts &t = i18n::PrintDialogTexts::current();
    const PrintChoice c = choice();
    QString problem;
    if (!c.toFile && c.queue.isEmpty())
        problem = m_serverProblem.isEmpty() ? t.noQueueChosen : m_serverProblem;
    else if (c.toFile && c.fileName.isEmpty())
        problem = t.noQueueChosen;
    else if (c.toPage > 0 && c.fromPage > c.toPage)
        problem = t.badRange;
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, t.title, problem, QMessageBox::Ok, this);
        box.button(QMessageBox::Ok)->setText(t.ok);
        box.exec();
        return;
    }
    QDialog::accept();
}

} // namespace korax::report
