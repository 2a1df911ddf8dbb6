#pragma once

#include "columnsettings.h"
#include "datagridcolumn.h"
#include "griddelegate.h"

#include <korax/db/dataset.h>
#include <korax/db/datasource.h>

#include <QHash>
#include <QPointer>
#include <QTableView>


namespace korax::ui {

class DataSetModel;
class GridFooter;
class GridHeader;

// A read-only grid over the dataset of a data source: one column per field,
// titles that can be clicked (titleClicked), a row indicator, lines between
// cells, resizable columns. The grid's current row is the dataset's current
// record, both ways. Rows are read as the grid scrolls.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    db::DataSet *dataSet() const;
    DataSetModel *dataModel() const { return m_model; }

    // Columns: one per field of the open dataset (hidden ones included), or per view field.
    int columnCount() const;
    QString fieldName(int column) const;
    int columnOfField(const QString &fieldName) const;
    DataGridColumn column(int index);

    // Per-field settings; they hold across reopens of the dataset.
    ColumnSettings columnSettings(const QString &fieldName) const;
    void setColumnSettings(const QString &fieldName, const ColumnSettings &settings);
    void setColumnTitle(const QString &fieldName, const QString &title);
    void setDisplayFormat(const QString &fieldName, const QString &format);
    void setFieldHidden(const QString &fieldName, bool hidden);
    // The view's own columns, in display order: the dataset's other fields are no columns at
    // all (see DataSetModel::setShownFields). Empty: one column per field.
    void setViewFields(const QStringList &fieldNames);
    void setCheckBoxColumn(const QString &fieldName, const QString &checkedValue,
                           const QString &uncheckedValue, bool editable);
    void setFooterSummary(const QString &fieldName, ColumnSettings::Summary summary,
                          const QString &format);

    // The column of the current cell (the grid's selected column).
    int selectedIndex() const;
    void setSelectedIndex(int column);
    // The current row, counted from 0; -1 when the grid is empty.
    int currentRow() const;

    // Text shown in a cell and the value behind it, for rows already read.
    QString cellText(int row, int column) const;
    QVariant cellValue(int row, const QString &fieldName) const;

    void setRowColorHook(RowColorHook hook);
    const RowColorHook &rowColorHook() const { return m_rowColorHook; }

    // Automatic widths share the grid's width among the columns; off, the
    // columns keep their own widths (see sizeColumnsToContent).
    void setAutoColumnWidths(bool on);
    bool autoColumnWidths() const { return m_autoWidths; }
    void sizeColumnsToContent();

    void setFooterVisible(bool visible);
    bool footerVisible() const { return m_footerVisible; }
    QString footerText(int column) const;

    void setRowIndicator(bool on);
    void setHotTracking(bool on);
    GridHeader *titleHeader() const { return m_header; }

signals:
    void titleClicked(const korax::ui::DataGridColumn &column);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    // The lines between cells, where QTableView draws them, as filled
    // one-pixel rectangles (see the constructor).
    void paintGridLines(const QRegion &region);
    void onColumnsRebuilt();
    void onCurrentRowChanged(int row);
    void onTitleClicked(int section);
    void applyColumnVisibility();
    // Columns without a width of their own fit their title and the rows of the first
    // screen; a width the user dragged holds for that field across reopens.
    void fitColumnWidths();
    int fittedWidth(int column) const;
    int firstScreenRows() const;
    void onSectionResized(int column, int oldSize, int newSize);
    void updateFooter();
    void placeFooter();

    DataSetModel *m_model;
    GridHeader *m_header;
    GridDelegate *m_delegate;
    GridFooter *m_footer;
    RowColorHook m_rowColorHook;
    bool m_autoWidths = false;
    bool m_footerVisible = false;
    bool m_syncing = false;
    bool m_fitting = false;
    QHash<QString, int> m_userWidths;
    int m_selectedColumn = 0;
};

// The shown column after `column` in `view`, wrapping from the last to the first; hidden
// columns are skipped, as the arrow keys skip them. `column` itself when it is the only one,
// -1 when no column is shown.
int nextShownColumn(const QTableView &view, int column);

} // namespace korax::ui
