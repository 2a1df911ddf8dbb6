#include "korax/db/dataset.h"

#include <atomic>

#include "korax/db/dberror.h"

namespace korax::db {

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{
}

// A derived class closes itself in its own destructor, while closeSource still works.
DataSet::~DataSet() = default;

void DataSet::checkActive() const
{
    if (m_state == State::Inactive)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    notifyControls(&DataSet::stateChanged);
}

void DataSet::notifyControls(void (DataSet::*signal)())
{
    if (m_controlsDisabled > 0) {
        m_controlsPending = true;
        return;
    }
    (this->*signal)();
}

void DataSet::disableControls()
{
    ++m_controlsDisabled;
}

void DataSet::enableControls()
{
    if (m_controlsDisabled == 0 || --m_controlsDisabled > 0 || !m_controlsPending)
        return;
    m_controlsPending = false;
    emit refreshed();
}

void DataSet::open()
{
    if (isActive())
        return;
    const std::vector<Column> columns = openSource();
    clearFields();
    m_rows.clear();
    for (size_t i = 0; i < columns.size(); ++i)
        m_fields.push_back(std::make_unique<Field>(this, int(i), columns[i].name, columns[i].type));
    m_sourceDone = false;
    try {
        const bool any = fetchOne();
        m_current = any ? 0 : -1;
        m_eof = !any;
        m_bof = true;
    } catch (...) {
        closeSource();
        clearFields();
        m_rows.clear();
        throw;
    }
    setState(State::Browse);
    notifyControls(&DataSet::opened);
    notifyControls(&DataSet::scrolled);
    if (m_afterOpen)
        m_afterOpen(*this);
}

void DataSet::close()
{
    if (!isActive())
        return;
    closeSource();
    clearFields();
    m_rows.clear();
    m_editBuffer.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_sourceDone = true;
    setState(State::Inactive);
    notifyControls(&DataSet::closed);
}

void DataSet::clearFields()
{
    static std::atomic<quint64> generations{0};
    m_fields.clear();
    m_fieldsGeneration = ++generations;
}

Field &DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    return *m_fields[size_t(index)];
}

Field *DataSet::findField(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

Field &DataSet::fieldByName(const QString &name) const
{
    if (Field *field = findField(name))
        return *field;
    throw DbError(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto &field : m_fields)
        names.append(field->fieldName());
    return names;
}

bool DataSet::fetchOne()
{
    if (m_sourceDone)
        return false;
    Row row;
    std::vector<FieldType> types;
    if (!fetchRow(row, types)) {
        m_sourceDone = true;
        return false;
    }
    row.resize(m_fields.size());
    for (size_t i = 0; i < types.size() && i < m_fields.size(); ++i) {
        if (types[i] != FieldType::Unknown)
            m_fields[i]->refineType(types[i]);
    }
    // A text equal to the one above it (the warehouse, the user, a status on every row of
    // a report) shares that one's storage: a long result holds each run of them once.
    if (!m_rows.empty()) {
        const Row &above = m_rows.back();
        for (size_t i = 0; i < row.size() && i < above.size(); ++i) {
            if (row[i].typeId() == QMetaType::QString && above[i].typeId() == QMetaType::QString
                && row[i] == above[i])
                row[i] = above[i];
        }
    }
    m_rows.push_back(std::move(row));
    return true;
}

void DataSet::fetchAll()
{
    while (fetchOne()) {
    }
}

void DataSet::moveTo(int row)
{
    const bool moved = row != m_current;
    m_current = row;
    if (moved)
        notifyControls(&DataSet::scrolled);
}

void DataSet::postPendingEdit()
{
    if (m_state == State::Edit)
        post();
}

void DataSet::first()
{
    checkActive();
    postPendingEdit();
    m_bof = true;
    m_eof = m_rows.empty();
    moveTo(m_rows.empty() ? -1 : 0);
}

void DataSet::next()
{
    checkActive();
    postPendingEdit();
    if (size_t(m_current + 1) < m_rows.size() || fetchOne()) {
        m_bof = false;
        m_eof = false;
        moveTo(m_current + 1);
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    checkActive();
    postPendingEdit();
    if (m_current > 0) {
        m_bof = false;
        m_eof = false;
        moveTo(m_current - 1);
    } else {
        m_bof = true;
    }
}

void DataSet::last()
{
    checkActive();
    postPendingEdit();
    fetchAll();
    m_eof = true;
    m_bof = m_rows.size() <= 1;
    moveTo(int(m_rows.size()) - 1);
}

bool DataSet::isEmpty()
{
    checkActive();
    return m_rows.empty();
}

bool DataSet::hasAtLeast(int rows)
{
    checkActive();
    while (int(m_rows.size()) < rows && fetchOne()) {
    }
    return int(m_rows.size()) >= rows;
}

int DataSet::recordCount()
{
    checkActive();
    fetchAll();
    return int(m_rows.size());
}

void DataSet::edit()
{
    checkActive();
    if (m_state == State::Edit)
        return;
    if (m_current < 0)
        throw DbError(QStringLiteral("Cannot modify an empty dataset"));
    m_editBuffer = m_rows[size_t(m_current)];
    setState(State::Edit);
}

void DataSet::post()
{
    checkActive();
    if (m_state != State::Edit)
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    m_rows[size_t(m_current)] = std::move(m_editBuffer);
    m_editBuffer.clear();
    setState(State::Browse);
    notifyControls(&DataSet::dataChanged);
}

void DataSet::cancel()
{
    if (m_state != State::Edit)
        return;
    m_editBuffer.clear();
    setState(State::Browse);
    notifyControls(&DataSet::dataChanged);
}

QVariant DataSet::currentValue(int column) const
{
    checkActive();
    if (m_state == State::Edit)
        return m_editBuffer.at(size_t(column));
    if (m_current < 0)
        return QVariant();
    return m_rows[size_t(m_current)].at(size_t(column));
}

QVariant DataSet::rowValue(int row, int column) const
{
    if (m_state == State::Inactive || row < 0 || row >= int(m_rows.size()) || column < 0
        || column >= int(m_fields.size()))
        return QVariant();
    const Row &values = m_state == State::Edit && row == m_current ? m_editBuffer : m_rows[size_t(row)];
    return size_t(column) < values.size() ? values[size_t(column)] : QVariant();
}

void DataSet::setCurrentValue(int column, const QVariant &value)
{
    checkActive();
    if (m_state != State::Edit)
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    m_editBuffer.at(size_t(column)) = value;
    notifyControls(&DataSet::dataChanged);
}

} // namespace korax::db
