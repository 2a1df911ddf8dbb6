#pragma once

#include "korax/db/export.h"
#include "korax/db/field.h"
#include "korax/db/fieldtype.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace korax::db {

// Rows with named fields, read one current row at a time. Rows come from the
// source as the cursor moves forward and stay in a client cache, so first() and
// prior() need no new fetch. Edits (edit/field setters/post) change the cache
// only; nothing is written back to the source.
class KORAX_DB_EXPORT DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit };
    using AfterOpen = std::function<void(DataSet &)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    State state() const { return m_state; }
    // Runs after every open; a failure in it leaves the dataset open.
    void setAfterOpen(AfterOpen handler) { m_afterOpen = std::move(handler); }

    int fieldCount() const { return int(m_fields.size()); }
    // Tells one set of fields from every other, in this dataset or any: it changes
    // whenever the fields are made anew, so a field found by name may be kept until then.
    quint64 fieldsGeneration() const { return m_fieldsGeneration; }
    Field &field(int index) const;
    // Case-insensitive. Unknown name: DbError "Field 'X' not found".
    Field &fieldByName(const QString &name) const;
    Field *findField(const QString &name) const;
    QStringList fieldNames() const;

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    // Fetches every remaining row.
    int recordCount();
    // 1-based number of the current row; 0 when there is none.
    int recNo() const { return m_current + 1; }
    // Rows fetched so far.
    int fetchedCount() const { return int(m_rows.size()); }
    // Whether there are at least `rows` rows, fetching no more than that; the
    // cursor stays where it is, so the controls hear nothing.
    bool hasAtLeast(int rows);

    void edit();
    void post();
    void cancel();

    // While disabled (the calls nest), the controls bound to the dataset hear
    // nothing of it; the last enable tells them once, with refreshed(), when
    // anything happened meanwhile. A statement changed and opened again then
    // costs the grid one refresh instead of a teardown and a rebuild.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // Values of the current row (the edit buffer while editing), for Field.
    QVariant currentValue(int column) const;
    // The value of a row already read (0-based), as currentValue gives it when that row
    // is current; null outside the rows read. Views read the rows from here, not a copy.
    QVariant rowValue(int row, int column) const;
    void setCurrentValue(int column, const QVariant &value);

signals:
    void opened();
    void closed();
    void scrolled();        // another row became current
    void dataChanged();     // the current row's values changed
    void stateChanged();
    void refreshed();       // controls enabled again after changes: read everything anew

protected:
    struct Column
    {
        QString name;
        FieldType type = FieldType::Unknown;
    };
    using Row = std::vector<QVariant>;

    // Starts the source and describes its columns. On failure the dataset stays closed.
    virtual std::vector<Column> openSource() = 0;
    // The next row, and each value's own type (for columns of unknown type).
    virtual bool fetchRow(Row &row, std::vector<FieldType> &valueTypes) = 0;
    virtual void closeSource() = 0;

    void checkActive() const;

private:
    bool fetchOne();
    void fetchAll();
    void moveTo(int row);
    void postPendingEdit();
    void setState(State state);
    // Emits a signal to the controls, or keeps it for the enable while they are disabled.
    void notifyControls(void (DataSet::*signal)());

    State m_state = State::Inactive;
    void clearFields();

    std::vector<std::unique_ptr<Field>> m_fields;
    quint64 m_fieldsGeneration = 0;
    std::vector<Row> m_rows;
    Row m_editBuffer;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_sourceDone = true;
    AfterOpen m_afterOpen;
    int m_controlsDisabled = 0;
    bool m_controlsPending = false;
};

// Disables a dataset's controls for a scope: enabled again also when it unwinds.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(DataSet &dataSet) : m_dataSet(dataSet) { m_dataSet.disableControls(); }
    ~ControlsDisabled() { m_dataSet.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    DataSet &m_dataSet;
};

} // namespace korax::db
