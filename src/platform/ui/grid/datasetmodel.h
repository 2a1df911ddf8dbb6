#pragma once

#include "columnsettings.h"
#include "datasetcursor.h"

#include <korax/db/datasource.h>
#include <korax/db/fieldtype.h>

#include <QAbstractTableModel>
#include <QHash>
#include <korax/db/dataset.h>
#include <korax/db/datasource.h>

#include <QPointer>

#include <vector>


namespace korax::ui {

// The rows of a data source's dataset as a table, one column per field, read from the
// dataset's own cache.
// Rows are read in blocks as the view asks for more (canFetchMore/fetchMore),
// so a long list opens as fast as a short one. Opening or closing the dataset
// resets the model; a move of the dataset's cursor shows as currentRowChanged.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return m_source; }
    db::DataSet *dataSet() const;

    // Settings by field name (case-insensitive); they apply at once and after every reopen.
    ColumnSettings columnSettings(const QString &fieldName) const;
    void setColumnSettings(const QString &fieldName, const ColumnSettings &settings);

    // The fields that are the model's columns, in this order; empty (the default): every field
    // of the dataset, in its order. Fields left out are still read (a report over the same
    // data source prints them), but no view, key or screen reader meets them.
    void setShownFields(const QStringList &fieldNames);

    // Rows read per fetch; later fetches grow with the rows already read.
    void setBlockSize(int rows) { m_blockSize = rows > 0 ? rows : 1; }
    int blockSize() const { return m_blockSize; }

    QString fieldName(int column) const;
    // The dataset's index of a column's field, or -1.
    int fieldIndex(int column) const;
    int columnOfField(const QString &fieldName) const;
    db::FieldType fieldType(int column) const;
    // The stored value of a cell of a row already read.
    QVariant value(int row, int column) const;
    // The dataset's current row, or -1.
    int currentRow() const { return m_currentRow; }
    // Makes the row current in the dataset (posting a pending edit, as any move does).
    void moveToRow(int row);
    // Reads every remaining row (footer totals need them all).
    void fetchAll();
    // Reads the rows again after the dataset changed them with its signals
    // blocked (a batch of edits); the dataset's current row stays current.
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void currentRowChanged(int row);
    // The columns were rebuilt (the dataset opened or closed).
    void columnsRebuilt();
    // The dataset opened again with the same columns and only its rows were
    // read anew (a search that changed the condition).
    void rowsReplaced();

private:
    struct ColumnInfo
    {
        QString name;
        QString label;
        db::FieldType type = db::FieldType::Unknown;
        ColumnSettings settings; // the grid's settings for this field, kept here for data()
        int field = 0;           // the field's index in the dataset and in a read row

        bool sameField(const ColumnInfo &other) const
        {
            return name == other.name && label == other.label && type == other.type && field == other.field;
        }
    };

    void rebuild();
    // Reads the first block of the open dataset into rows; the cursor's position.
    int readFirstRows(db::DataSet *ds, int &rows);
    void refreshColumnTypes(db::DataSet *ds);
    void onScrolled();
    void onRowValuesChanged();
    void readUpTo(int row);
    void appendRows(int rows, bool more);
    void setCurrentRow(int row);
    bool isChecked(const QVariant &value, const ColumnSettings &settings) const;
    QString checkBoxName(int row, const ColumnInfo &box) const;

    QPointer<db::DataSource> m_source;
    QHash<QString, ColumnSettings> m_settings; // by upper-case field name
    QStringList m_shownFields;                 // upper case; empty: all
    std::vector<ColumnInfo> m_columns;
    int m_rowCount = 0; // rows read so far; their values stay in the dataset's cache
    bool m_more = false;
    int m_currentRow = -1;
    int m_blockSize = 100;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace korax::ui
