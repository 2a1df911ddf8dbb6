#include "datasetmodel.h"

#include "celltext.h"
#include "guard.h"

#include <korax/db/dataset.h>
#include <korax/db/datasource.h>

#include <algorithm>

namespace korax::ui {

namespace {

const QString kRowIndicator = QStringLiteral("\u25B6");

} // namespace

DataSetModel::DataSetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

DataSetModel::~DataSetModel()
{
    for (const QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
}

void DataSetModel::setDataSource(db::DataSource *source)
{
    if (source == m_source)
        return;
    for (const QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections = {
            connect(source, &db::DataSource::dataSetChanged, this, &DataSetModel::rebuild),
            connect(source, &db::DataSource::dataSetOpened, this, &DataSetModel::rebuild),
            connect(source, &db::DataSource::dataSetClosed, this, &DataSetModel::rebuild),
            connect(source, &db::DataSource::dataSetRefreshed, this, &DataSetModel::reload),
            connect(source, &db::DataSource::recordChanged, this, &DataSetModel::onScrolled),
            connect(source, &db::DataSource::dataChanged, this, &DataSetModel::onRowValuesChanged),
            connect(source, &QObject::destroyed, this, &DataSetModel::rebuild),
        };
    }
    rebuild();
}

db::DataSet *DataSetModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

ColumnSettings DataSetModel::columnSettings(const QString &fieldName) const
{
    return m_settings.value(fieldName.toUpper());
}

void DataSetModel::setColumnSettings(const QString &fieldName, const ColumnSettings &settings)
{
    m_settings.insert(fieldName.toUpper(), settings);
    const int column = columnOfField(fieldName);
    if (column < 0)
        return;
    m_columns[size_t(column)].settings = settings;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (m_rowCount > 0)
        emit dataChanged(index(0, column), index(m_rowCount - 1, column));
}

QString DataSetModel::fieldName(int column) const
{
    if (column < 0 || column >= int(m_columns.size()))
        return QString();
    return m_columns[size_t(column)].name;
}

int DataSetModel::fieldIndex(int column) const
{
    if (column < 0 || column >= int(m_columns.size()))
        return -1;
    return m_columns[size_t(column)].field;
}

void DataSetModel::setShownFields(const QStringList &fieldNames)
{
    QStringList upper;
    for (const QString &name : fieldNames)
        upper << name.toUpper();
    if (upper == m_shownFields)
        return;
    m_shownFields = upper;
    rebuild();
}

int DataSetModel::columnOfField(const QString &fieldName) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

db::FieldType DataSetModel::fieldType(int column) const
{
    if (column < 0 || column >= int(m_columns.size()))
        return db::FieldType::Unknown;
    return m_columns[size_t(column)].type;
}

QVariant DataSetModel::value(int row, int column) const
{
    db::DataSet *ds = dataSet();
    if (!ds || row < 0 || row >= m_rowCount || column < 0 || column >= int(m_columns.size()))
        return QVariant();
    return ds->rowValue(row, m_columns[size_t(column)].field);
}

void DataSetModel::rebuild()
{
    db::DataSet *ds = dataSet();
    std::vector<ColumnInfo> columns;
    if (ds && ds->isActive()) {
        auto add = [&](int c) {
            const db::Field &field = ds->field(c);
            columns.push_back({field.fieldName(), field.displayLabel(), field.dataType(),
                               m_settings.value(field.fieldName().toUpper()), c});
        };
        if (m_shownFields.isEmpty()) {
            for (int c = 0; c < ds->fieldCount(); ++c)
                add(c);
        }
        for (const QString &name : m_shownFields) {
            for (int c = 0; c < ds->fieldCount(); ++c) {
                if (ds->field(c).fieldName().toUpper() == name) {
                    add(c);
                    break;
                }
            }
        }
    }
    const bool sameColumns = !columns.empty() && columns.size() == m_columns.size()
                             && std::equal(columns.begin(), columns.end(), m_columns.begin(),
                                           [](const ColumnInfo &a, const ColumnInfo &b) { return a.sameField(b); });
    if (sameColumns) {
        // Only the rows change: the view keeps its header, widths and geometry
        // instead of resetting all of them, which a search would pay each time.
        if (m_rowCount > 0) {
            beginRemoveRows(QModelIndex(), 0, m_rowCount - 1);
            m_rowCount = 0;
            endRemoveRows();
        }
        int rows = 0;
        const int position = readFirstRows(ds, rows);
        if (rows > 0) {
            beginInsertRows(QModelIndex(), 0, rows - 1);
            m_rowCount = rows;
            endInsertRows();
        }
        m_currentRow = position < m_rowCount ? position : -1;
        emit rowsReplaced();
    } else {
        beginResetModel();
        m_columns = std::move(columns);
        m_rowCount = 0;
        m_more = false;
        m_currentRow = -1;
        if (!m_columns.empty()) {
            const int position = readFirstRows(ds, m_rowCount);
            if (position < m_rowCount)
                m_currentRow = position;
        }
        endResetModel();
        emit columnsRebuilt();
    }
    if (m_currentRow >= 0)
        emit currentRowChanged(m_currentRow);
}

int DataSetModel::readFirstRows(db::DataSet *ds, int &rows)
{
    DataSetCursor cursor(ds);
    // Called from the dataset's signals and the view: a failing fetch is
    // reported and ends the list, it never unwinds through Qt.
    m_more = false;
    runGuarded(this, [&] { m_more = cursor.readRows(0, m_blockSize, rows); });
    refreshColumnTypes(ds);
    return cursor.position();
}

void DataSetModel::refreshColumnTypes(db::DataSet *ds)
{
    // Reading tells the types of columns whose statement could not.
    for (ColumnInfo &column : m_columns)
        if (column.field < ds->fieldCount())
            column.type = ds->field(column.field).dataType();
}

void DataSetModel::appendRows(int rows, bool more)
{
    m_more = more;
    if (rows <= 0)
        return;
    beginInsertRows(QModelIndex(), m_rowCount, m_rowCount + rows - 1);
    m_rowCount += rows;
    endInsertRows();
    if (db::DataSet *ds = dataSet())
        refreshColumnTypes(ds);
}

void DataSetModel::readUpTo(int row)
{
    db::DataSet *ds = dataSet();
    if (!ds || row < m_rowCount)
        return;
    int rows = 0;
    const int from = m_rowCount;
    bool more = false;
    runGuarded(this, [&] { more = DataSetCursor(ds).readRows(from, row - from + 1, rows); });
    appendRows(rows, more);
}

void DataSetModel::onScrolled()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    const int position = DataSetCursor(ds).position();
    if (position >= m_rowCount)
        readUpTo(position);
    setCurrentRow(position);
}

void DataSetModel::onRowValuesChanged()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    DataSetCursor cursor(ds);
    const int row = cursor.position();
    if (row < 0 || row >= m_rowCount)
        return;
    if (!m_columns.empty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DataSetModel::setCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    const int old = m_currentRow;
    m_currentRow = row;
    if (old >= 0 && old < m_rowCount)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < m_rowCount)
        emit headerDataChanged(Qt::Vertical, row, row);
    emit currentRowChanged(row);
}

void DataSetModel::moveToRow(int row)
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || row < 0 || row >= m_rowCount)
        return;
    DataSetCursor(ds).moveTo(row);
}

void DataSetModel::fetchAll()
{
    while (canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
}

void DataSetModel::reload()
{
    rebuild();
    onScrolled();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool DataSetModel::isChecked(const QVariant &value, const ColumnSettings &settings) const
{
    return !value.isNull() && value.toString() == settings.checkedValue;
}

QString DataSetModel::checkBoxName(int row, const ColumnInfo &box) const
{
    if (!box.settings.title.isEmpty())
        return box.settings.title;
    // No title of its own: the row's texts, the words the user sees beside the box.
    QStringList texts;
    for (const ColumnInfo &column : m_columns) {
        if (&column == &box || column.settings.hidden || column.settings.checkBox)
            continue;
        const QString text = cellText(value(row, int(&column - m_columns.data())), column.type,
                                      column.settings.displayFormat);
        if (!text.isEmpty())
            texts << text;
    }
    return texts.join(QLatin1Char(' '));
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= int(m_columns.size()))
        return QVariant();
    const ColumnInfo &column = m_columns[size_t(index.column())];
    const QVariant stored = value(index.row(), index.column());
    const ColumnSettings &settings = column.settings;
    switch (role) {
    case Qt::DisplayRole:
        if (settings.checkBox)
            return QVariant();
        return cellText(stored, column.type, settings.displayFormat);
    case Qt::EditRole:
        return stored;
    case Qt::CheckStateRole:
        if (!settings.checkBox)
            return QVariant();
        return isChecked(stored, settings) ? Qt::Checked : Qt::Unchecked;
    case Qt::AccessibleTextRole:
        // A check box shows no text: a screen reader says what it marks, and its state
        // comes with it (checkable, checked).
        return settings.checkBox ? checkBoxName(index.row(), column) : QVariant();
    case Qt::TextAlignmentRole:
        if (settings.checkBox)
            return int(Qt::AlignCenter);
        if (isNumericType(column.type))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    db::DataSet *ds = dataSet();
    if (!ds || !index.isValid() || role != Qt::CheckStateRole)
        return false;
    const ColumnInfo &column = m_columns[size_t(index.column())];
    const ColumnSettings settings = column.settings;
    if (!settings.checkBox || !settings.editable)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    const int fieldIndex = column.field;
    const int row = index.row();
    // The view calls in from its event handling: a failure goes to the
    // application's exception event, never into Qt.
    return runGuarded(this, [&] {
        moveToRow(row);
        ds->edit();
        ds->field(fieldIndex).setValue(checked ? settings.checkedValue : settings.uncheckedValue);
        ds->post();
    });
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() >= int(m_columns.size()))
        return result;
    const ColumnSettings &settings = m_columns[size_t(index.column())].settings;
    if (settings.checkBox && settings.editable)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section == m_currentRow ? kRowIndicator : QString();
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    if (section < 0 || section >= int(m_columns.size()))
        return QVariant();
    const ColumnInfo &column = m_columns[size_t(section)];
    const ColumnSettings &settings = column.settings;
    if (role == Qt::DisplayRole) {
        if (!settings.title.isNull())
            return settings.title;
        return column.label.isEmpty() ? column.name : column.label;
    }
    if (role == Qt::TextAlignmentRole)
        return int((settings.titleCentered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_more)
        return false;
    db::DataSet *ds = dataSet();
    // Reading moves the cursor, which would post a pending edit.
    return ds && ds->isActive() && ds->state() == db::DataSet::State::Browse;
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Each read walks the cursor over the rows already read, so blocks grow
    // with the list and reading all of a long one stays linear.
    const int count = std::max(m_blockSize, m_rowCount / 2);
    int rows = 0;
    bool more = false;
    runGuarded(this, [&] { more = DataSetCursor(dataSet()).readRows(m_rowCount, count, rows); });
    appendRows(rows, more);
}

} // namespace korax::ui
