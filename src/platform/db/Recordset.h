#pragma once
// A static recordset: every row of a query, fetched at once, with the
// statement reset before the caller sees it. Each row carries its rowid
// when the query reads a single table. A set opened with
// Connection::openTable also writes back through AddNew/Update/Delete.
#include "RowData.h"

#include <QVector>

namespace velmora::db {

class Connection;

class Recordset : public RowData {
public:
    Recordset() = default;

    // rowid of the current row; -1 when the query gave none.
    qint64 rowid() const;
    qint64 rowidAt(int row) const { return row >= 0 && row < rowids_.size() ? rowids_[row] : -1; }
    const QString& table() const { return table_; }
    bool editable() const { return conn_ != nullptr && !table_.isEmpty(); }

    // Starts a new row at the end; its fields are null until set.
    void AddNew();
    // Writes the row being added or the changed row to the table. Changing a
    // field of another row first writes the pending one.
    void Update();
    // Deletes the current row from the table and from the set; the cursor
    // then stands on the next row.
    void Delete();
    void CancelUpdate();

    void setValue(int field, const QVariant& v) override;
    using RowData::setValue;

private:
    friend class Connection;
    Connection* conn_ = nullptr;
    QString table_;
    QVector<qint64> rowids_;
    bool adding_ = false;
    bool dirty_ = false;
    int editRow_ = -1; // the row being added or changed
    QVector<bool> changed_;
    QVector<QVariant> before_;
};

// An in-memory set of rows with appended text fields, filled by code and
// bound to a report as its data source.
class RowSet : public RowData {
public:
    void appendField(const QString& name);
    // After the fields are appended; keeps any rows already added.
    void open() { pos_ = rows_.isEmpty() ? 0 : pos_; }
    void AddNew();
    void Update() {}
    void clear() { rows_.clear(); pos_ = 0; }
    void appendRow(const QVector<QVariant>& values);
};

} // namespace velmora::db
