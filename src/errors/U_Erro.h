#pragma once

#include "form.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace Ui {
class TF_Erro;
}
namespace korax::ui {
class ContextMenu;
}

// The module's exception dialog. Translate shows an error in the server's wording (the raw
// text stays behind as the technical message); errors of online accounting posting show
// the list of accounting inconsistencies instead.
class TF_Erro : public korax::ui::Form
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    QLabel *Image1() const;
    QToolButton *SpeedButton1() const;
    QLabel *Image2() const;
    QPlainTextEdit *Memo1() const;
    korax::ui::ContextMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;
    // Raw text of the last error the normal branch handled.
    QString sMensagemTecnica;

    // The application's exception event. Failures of its own leave it uncaught.
    void Translate(QObject *Sender, std::exception_ptr E);
    void SpeedButton1Click(QObject *Sender);
    void Copiarinformaestcnicas1Click(QObject *Sender);

    // Memo1's whole text as displayed, its lines joined by CR LF.
    QString memoText() const;
    // What the copy command puts on the clipboard.
    QString technicalInformation() const;

private:
    void translateMessage(const QByteArray &message);
    void showInconsistencies();

    std::unique_ptr<Ui::TF_Erro> m_ui;
};

// The message bytes of an exception as the module raised it ("Unknown exception" for one
// that carries none).
QByteArray exceptionBytes(const std::exception_ptr &error);

// The module's exception dialog, from load to LibExit.
extern TF_Erro *F_Erro;
