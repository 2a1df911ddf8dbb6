#pragma once

#include <QHash>
#include <QWidget>

class QHeaderView;

namespace korax::ui {

// The summary row under a grid's rows: one text per column, lined up with
// the title sections as they move and resize.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    GridFooter(QHeaderView *header, QWidget *parent);

    void setTexts(const QHash<int, QString> &textsByColumn);
    QString text(int column) const { return m_texts.value(column); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHeaderView *m_header;
    QHash<int, QString> m_texts;
};

} // namespace korax::ui
