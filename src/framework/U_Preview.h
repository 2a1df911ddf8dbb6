#pragma once

#include "form.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QLabel;
class QToolButton;
class TNumEdit;

namespace Ui {
class TF_Preview;
}
namespace korax::report {
struct Report;
class ReportViewer;
}
namespace korax::ui {
class ContextMenu;
}

// Shows a generated report page by page: page navigation, the page field, zoom and printing.
// The caller prepares the report (data open, device "Screen"), hands it to Execute and
// releases the window when Execute returns.
class TF_Preview : public korax::ui::Form
{
    Q_OBJECT

public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // Shows the report modally; returns when the window closes. The report stays the
    // caller's; the viewer lets go of it before Execute returns.
    void Execute(korax::report::Report *report);

    // Whether the report has been sent to its devices since the window was last shown.
    bool Executed = false;

    korax::report::ReportViewer *ppViewer1() const;
    TNumEdit *NumEdit1() const;
    QComboBox *AdrockComboBox1() const;
    QLabel *L_Status() const;
    QToolButton *B_Sair() const;
    QToolButton *B_Imprime() const;
    korax::ui::ContextMenu *PopupMenu1() const { return m_popupMenu1; }

    void FormShow(QObject *sender);
    void SpeedButton3Click(QObject *sender);
    void SpeedButton4Click(QObject *sender);
    void SpeedButton5Click(QObject *sender);
    void SpeedButton6Click(QObject *sender);
    void B_ImprimeClick(QObject *sender);
    void B_SairClick(QObject *sender);
    void Imprime1Click(QObject *sender);
    void Sair1Click(QObject *sender);
    void Irparapgina1Click(QObject *sender);
    void Zoom1Click(QObject *sender);
    void ppViewer1PageChange(QObject *sender);
    void ppViewer1StatusChange(QObject *sender);
    void NumEdit1Enter(QObject *sender);
    void NumEdit1Exit(QObject *sender);
    void NumEdit1KeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void AdrockComboBox1Change(QObject *sender);

protected:
    void formShow() override;

private:
    void buildPopupMenu();
    void bindEvents();

    std::unique_ptr<Ui::TF_Preview> m_ui;
    korax::ui::ContextMenu *m_popupMenu1 = nullptr;
};

// The latest preview window created by a report window.
extern QPointer<TF_Preview> F_Preview;
