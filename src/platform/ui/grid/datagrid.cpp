#include "datagrid.h"

#include "datasetmodel.h"
#include "formatting.h"
#include "gridfooter.h"
#include "gridheader.h"
#include "rowheader.h"
#include "guard.h"

#include <korax/db/dataset.h>
#include <korax/db/datasource.h>

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace korax::ui {

namespace {

constexpr int kIndicatorWidth = 12;

QString summaryText(double value, const QString &format)
{
    return format.isEmpty() ? format::floatToString(value) : format::formatFloat(format, value);
}

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent),
      m_model(new DataSetModel(this)),
      m_header(new GridHeader(this)),
      m_delegate(new GridDelegate(this)),
      m_footer(nullptr)
{
    setHorizontalHeader(m_header);
    // A title click sorts or whatever the window binds; it never selects the column.
    disconnect(m_header, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(m_header, &QHeaderView::sectionEntered, this, nullptr);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    // QTableView strokes its solid grid lines a pixel at a time, a good part of
    // repainting a screen of rows; with no pen it keeps the lines' room and
    // paintGridLines() fills the same pixels. Another style is Qt's to draw.
    setGridStyle(Qt::NoPen);
    setTabKeyNavigation(false);
    setWordWrap(false);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setStretchLastSection(false);

    auto *rows = new RowHeader(kIndicatorWidth, this);
    setVerticalHeader(rows);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);

    m_footer = new GridFooter(m_header, this);
    m_footer->hide();
    // The totals stay under their columns as the rows scroll sideways.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));

    connect(m_model, &DataSetModel::columnsRebuilt, this, &DataGrid::onColumnsRebuilt);
    connect(m_model, &DataSetModel::rowsReplaced, this, [this] {
        // The new first rows were fitted as they came in (rowsInserted).
        applyColumnVisibility();
        updateFooter();
    });
    connect(m_model, &DataSetModel::currentRowChanged, this, &DataGrid::onCurrentRowChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DataGrid::updateFooter);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DataGrid::updateFooter);
    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);
    connect(m_header, &QHeaderView::sectionResized, this, &DataGrid::onSectionResized);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first) {
        // Rows read later than the first screen leave the widths alone.
        if (first < firstScreenRows())
            fitColumnWidths();
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataSource(db::DataSource *source)
{
    m_model->setDataSource(source);
}

db::DataSource *DataGrid::dataSource() const
{
    return m_model->dataSource();
}

db::DataSet *DataGrid::dataSet() const
{
    return m_model->dataSet();
}

int DataGrid::columnCount() const
{
    return m_model->columnCount();
}

QString DataGrid::fieldName(int column) const
{
    return m_model->fieldName(column);
}

int DataGrid::columnOfField(const QString &fieldName) const
{
    return m_model->columnOfField(fieldName);
}

DataGridColumn DataGrid::column(int index)
{
    return DataGridColumn(this, index, fieldName(index));
}

ColumnSettings DataGrid::columnSettings(const QString &fieldName) const
{
    return m_model->columnSettings(fieldName);
}

void DataGrid::setColumnSettings(const QString &fieldName, const ColumnSettings &settings)
{
    m_model->setColumnSettings(fieldName, settings);
    applyColumnVisibility();
    fitColumnWidths();
    updateFooter();
}

void DataGrid::setColumnTitle(const QString &fieldName, const QString &title)
{
    ColumnSettings settings = columnSettings(fieldName);
    settings.title = title.isNull() ? QStringLiteral("") : title;
    setColumnSettings(fieldName, settings);
}

void DataGrid::setDisplayFormat(const QString &fieldName, const QString &format)
{
    ColumnSettings settings = columnSettings(fieldName);
    settings.displayFormat = format;
    setColumnSettings(fieldName, settings);
}

void DataGrid::setFieldHidden(const QString &fieldName, bool hidden)
{
    ColumnSettings settings = columnSettings(fieldName);
    settings.hidden = hidden;
    setColumnSettings(fieldName, settings);
}

void DataGrid::setViewFields(const QStringList &fieldNames)
{
    m_model->setShownFields(fieldNames);
}

void DataGrid::setCheckBoxColumn(const QString &fieldName, const QString &checkedValue,
                                 const QString &uncheckedValue, bool editable)
{
    ColumnSettings settings = columnSettings(fieldName);
    settings.checkBox = true;
    settings.checkedValue = checkedValue;
    settings.uncheckedValue = uncheckedValue;
    settings.editable = editable;
    setColumnSettings(fieldName, settings);
}

void DataGrid::setFooterSummary(const QString &fieldName, ColumnSettings::Summary summary,
                                const QString &format)
{
    ColumnSettings settings = columnSettings(fieldName);
    settings.summary = summary;
    settings.summaryFormat = format;
    setColumnSettings(fieldName, settings);
}

int DataGrid::selectedIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : m_selectedColumn;
}

void DataGrid::setSelectedIndex(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    m_selectedColumn = column;
    const int row = currentRow();
    if (row < 0)
        return;
    m_syncing = true;
    setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
}

int DataGrid::currentRow() const
{
    return m_model->currentRow();
}

QString DataGrid::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

QVariant DataGrid::cellValue(int row, const QString &fieldName) const
{
    return m_model->value(row, m_model->columnOfField(fieldName));
}

void DataGrid::setRowColorHook(RowColorHook hook)
{
    m_rowColorHook = std::move(hook);
    viewport()->update();
}

void DataGrid::setAutoColumnWidths(bool on)
{
    m_autoWidths = on;
    m_header->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void DataGrid::sizeColumnsToContent()
{
    if (m_autoWidths)
        setAutoColumnWidths(false);
    m_fitting = true;
    resizeColumnsToContents();
    m_fitting = false;
}

void DataGrid::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    updateGeometries();
    updateFooter();
}

QString DataGrid::footerText(int column) const
{
    return m_footerVisible ? m_footer->text(column) : QString();
}

void DataGrid::setRowIndicator(bool on)
{
    verticalHeader()->setVisible(on);
}

void DataGrid::setHotTracking(bool on)
{
    m_header->setHotTracking(on);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_selectedColumn = current.column();
    if (m_syncing || !current.isValid() || current.row() == previous.row())
        return;
    const int row = current.row();
    runGuarded(this, [&] { m_model->moveToRow(row); });
}

void DataGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (showGrid() && gridStyle() == Qt::NoPen)
        paintGridLines(event->region());
}

void DataGrid::paintGridLines(const QRegion &region)
{
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *columns = horizontalHeader();
    if (rows->count() == 0 || columns->count() == 0 || !itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    const int lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int lastY = rows->length() - rows->offset() - 1;
    const bool edgesWhenHidden = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    QPainter painter(viewport());
    // The rows and columns of each dirty rectangle as QTableView::paintEvent picks them.
    for (QRect area : region) {
        area.setBottom(std::min(area.bottom(), lastY));
        if (rightToLeft)
            area.setLeft(std::max(area.left(), viewport()->width() - lastX));
        else
            area.setRight(std::min(area.right(), lastX));
        if (!area.isValid())
            continue;
        int left = columns->visualIndexAt(area.left());
        int right = columns->visualIndexAt(area.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        int bottom = rows->visualIndexAt(area.bottom());
        if (bottom == -1)
            bottom = rows->count() - 1;
        const int top = rows->visualIndexAt(area.top());
        if (top == -1 || top > bottom)
            continue;
        while (bottom > 0 && rows->isSectionHidden(rows->logicalIndex(bottom)))
            --bottom;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = rows->logicalIndex(visual);
            if (rows->isSectionHidden(row))
                continue;
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.fillRect(QRect(area.left(), y, area.width(), 1), color);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
            painter.fillRect(QRect(x, area.top(), 1, area.height()), color);
        }
        if (edgesWhenHidden && columns->isHidden()) {
            const int row = rows->logicalIndex(top);
            if (!rows->isSectionHidden(row) && rowViewportPosition(row) == area.top())
                painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), color);
        }
        if (edgesWhenHidden && rows->isHidden()) {
            const int column = columns->logicalIndex(left);
            if (!columns->isSectionHidden(column)) {
                const int x = columnViewportPosition(column) + (rightToLeft ? columnWidth(left) - 1 : 0);
                if (x == (rightToLeft ? area.right() : area.left()))
                    painter.fillRect(QRect(x, area.top(), 1, area.height()), color);
            }
        }
    }
}

void DataGrid::onCurrentRowChanged(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int column = qBound(0, m_selectedColumn, qMax(0, columnCount() - 1));
    m_syncing = true;
    setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
}

void DataGrid::onColumnsRebuilt()
{
    if (m_selectedColumn >= columnCount())
        m_selectedColumn = 0;
    applyColumnVisibility();
    setAutoColumnWidths(m_autoWidths);
    fitColumnWidths();
    updateFooter();
}

int DataGrid::firstScreenRows() const
{
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    // Before the grid has its size, a screen of a usual lookup.
    const int height = isVisible() ? viewport()->height() : std::max(viewport()->height(), 400);
    return height / rowHeight + 1;
}

int DataGrid::fittedWidth(int column) const
{
    int width = std::max(0, m_header->sectionSizeHint(column));
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int rows = std::min(m_model->rowCount(), firstScreenRows());
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = m_model->index(r, column);
        width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return width + (showGrid() ? 1 : 0);
}

void DataGrid::fitColumnWidths()
{
    if (m_autoWidths)
        return;
    m_fitting = true;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const QString name = fieldName(c);
        const int own = columnSettings(name).width;
        const auto user = m_userWidths.constFind(name);
        const int width = own > 0 ? own : user != m_userWidths.cend() ? *user : fittedWidth(c);
        m_header->resizeSection(c, width);
    }
    m_fitting = false;
}

void DataGrid::onSectionResized(int column, int, int newSize)
{
    if (m_fitting || m_autoWidths || column < 0 || column >= columnCount())
        return;
    m_userWidths.insert(fieldName(column), newSize);
}

void DataGrid::onTitleClicked(int section)
{
    if (section < 0 || section >= columnCount())
        return;
    emit titleClicked(column(section));
}

void DataGrid::applyColumnVisibility()
{
    db::DataSet *ds = dataSet();
    for (int c = 0; c < columnCount(); ++c) {
        const int field = m_model->fieldIndex(c);
        const bool fieldVisible = !ds || field < 0 || field >= ds->fieldCount() || ds->field(field).isVisible();
        setColumnHidden(c, columnSettings(fieldName(c)).hidden || !fieldVisible);
    }
}

void DataGrid::updateFooter()
{
    if (!m_footerVisible) {
        m_footer->hide();
        return;
    }
    QHash<int, QString> texts;
    bool anySummary = false;
    for (int c = 0; c < columnCount(); ++c)
        anySummary |= columnSettings(fieldName(c)).summary != ColumnSettings::Summary::None;
    // Totals are over the whole list, not the rows read so far.
    if (anySummary && m_model->canFetchMore(QModelIndex())) {
        runGuarded(this, [&] { m_model->fetchAll(); });
        return; // the inserted rows bring us back here
    }
    for (int c = 0; c < columnCount(); ++c) {
        const ColumnSettings settings = columnSettings(fieldName(c));
        if (settings.summary == ColumnSettings::Summary::None)
            continue;
        double sum = 0;
        int count = 0;
        for (int r = 0; r < m_model->rowCount(); ++r) {
            const QVariant value = m_model->value(r, c);
            if (value.isNull())
                continue;
            ++count;
            sum += value.toDouble();
        }
        texts.insert(c, summaryText(settings.summary == ColumnSettings::Summary::Sum ? sum : count,
                                    settings.summaryFormat));
    }
    m_footer->setTexts(texts);
    m_footer->show();
    placeFooter();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeFooter();
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    placeFooter();
}

void DataGrid::placeFooter()
{
    if (!m_footer)
        return;
    const int height = m_footerVisible ? fontMetrics().height() + 6 : 0;
    const QMargins margins = viewportMargins();
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    if (!m_footerVisible)
        return;
    const QRect view = viewport()->geometry();
    m_footer->setGeometry(frameWidth(), view.bottom() + 1, view.right() + 1 - frameWidth(), height);
}

int nextShownColumn(const QTableView &view, int column)
{
    const int count = view.model() ? view.model()->columnCount() : 0;
    for (int step = 1; step <= count; ++step) {
        const int next = (column + step) % count;
        if (!view.isColumnHidden(next))
            return next;
    }
    return -1;
}

} // namespace korax::ui
