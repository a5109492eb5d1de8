#pragma once
// A set of rows with named fields and a current-row cursor: the common part
// of a Recordset read from a database and of an in-memory RowSet. Reports
// bind to it as their data source.
#include "DbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace velmora::db {

class RowData {
public:
    virtual ~RowData() = default;

    // Fields, found by name without regard to case.
    int fieldCount() const { return fields_.size(); }
    QString fieldName(int index) const { return fields_.value(index); }
    const QStringList& fieldNames() const { return fields_; }
    int fieldIndex(const QString& name) const; // -1 when missing
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Rows.
    int recordCount() const { return rows_.size(); }
    QVariant valueAt(int row, int field) const;
    QVariant valueAt(int row, const QString& field) const;

    // Cursor. An empty set is at BOF and EOF at once.
    bool bof() const { return rows_.isEmpty() || pos_ < 0; }
    bool eof() const { return rows_.isEmpty() || pos_ >= rows_.size(); }
    int position() const { return pos_; }
    void MoveFirst() { pos_ = 0; }
    void MoveLast() { pos_ = rows_.isEmpty() ? 0 : rows_.size() - 1; }
    void MoveNext();
    void MovePrevious();
    void Move(int row) { pos_ = row; }

    // Fields of the current row. A missing name or no current row throws.
    QVariant value(int field) const;
    QVariant value(const QString& name) const;
    // The value as text; a null value reads as "".
    QString text(int field) const { return value(field).toString(); }
    QString text(const QString& name) const { return value(name).toString(); }
    bool isNull(int field) const { return value(field).isNull(); }
    bool isNull(const QString& name) const { return value(name).isNull(); }

    // Changes a field of the current row (or of the row being added).
    virtual void setValue(int field, const QVariant& v);
    void setValue(const QString& name, const QVariant& v) { setValue(requireField(name), v); }

protected:
    int requireField(const QString& name) const;
    void requireRow() const;

    QStringList fields_;
    QVector<QVector<QVariant>> rows_;
    int pos_ = 0;
};

} // namespace velmora::db
