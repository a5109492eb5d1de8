#include "Recordset.h"
#include "Connection.h"

#include <QStringList>

namespace velmora::db {

qint64 Recordset::rowid() const {
    requireRow();
    return rowids_.value(pos_, -1);
}

void Recordset::AddNew() {
    if (!editable())
        throw DbError(ErrorKind::ReadOnly, QStringLiteral("لا يمكن إضافة سجل إلى هذه المجموعة"));
    if (adding_ || dirty_) Update();
    rows_.append(QVector<QVariant>(fields_.size()));
    rowids_.append(-1);
    pos_ = rows_.size() - 1;
    editRow_ = pos_;
    adding_ = true;
    changed_ = QVector<bool>(fields_.size(), false);
}

void Recordset::setValue(int field, const QVariant& v) {
    // A change on another row than the one being edited saves that edit
    // first, as moving off an edited row does: no change is lost or written
    // into the wrong row.
    if ((adding_ || dirty_) && pos_ != editRow_) Update();
    if (!adding_ && !dirty_) {
        requireRow();
        before_ = rows_[pos_];
        changed_ = QVector<bool>(fields_.size(), false);
        editRow_ = pos_;
    }
    RowData::setValue(field, v);
    changed_[field] = true;
    if (!adding_) dirty_ = true;
}

void Recordset::Update() {
    if (!adding_ && !dirty_) return;
    if (!editable())
        throw DbError(ErrorKind::ReadOnly, QStringLiteral("لا يمكن حفظ السجل في هذه المجموعة"));
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!changed_.value(i)) continue;
        cols << QLatin1Char('"') + fields_[i] + QLatin1Char('"');
        values << rows_[editRow_][i];
    }
    const QString table = QLatin1Char('"') + table_ + QLatin1Char('"');
    try {
        if (adding_) {
            if (cols.isEmpty()) {
                conn_->Execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
            } else {
                QStringList marks;
                for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
                conn_->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, cols.join(','), marks.join(',')),
                               values);
            }
            rowids_[editRow_] = conn_->lastInsertRowid();
        } else if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral("=?");
            values << rowids_.value(editRow_, -1);
            conn_->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(',')), values);
        }
    } catch (...) {
        CancelUpdate();
        throw;
    }
    adding_ = false;
    dirty_ = false;
}

void Recordset::CancelUpdate() {
    if (adding_) {
        rows_.remove(editRow_);
        rowids_.remove(editRow_);
        pos_ = rows_.size();
    } else if (dirty_) {
        rows_[editRow_] = before_;
    }
    adding_ = false;
    dirty_ = false;
    editRow_ = -1;
}

void Recordset::Delete() {
    if (!editable())
        throw DbError(ErrorKind::ReadOnly, QStringLiteral("لا يمكن حذف سجل من هذه المجموعة"));
    requireRow();
    if ((adding_ || dirty_) && pos_ != editRow_) Update();
    if (adding_) {
        // The row being added was never stored: it only leaves the set.
        const int row = pos_;
        CancelUpdate();
        pos_ = row;
        return;
    }
    conn_->Execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid=?").arg(table_), {rowids_[pos_]});
    rows_.remove(pos_);
    rowids_.remove(pos_);
    dirty_ = false;
    editRow_ = -1;
}

void RowSet::appendField(const QString& name) {
    fields_.append(name);
    for (auto& row : rows_) row.append(QVariant());
}

void RowSet::AddNew() {
    rows_.append(QVector<QVariant>(fields_.size()));
    pos_ = rows_.size() - 1;
}

void RowSet::appendRow(const QVector<QVariant>& values) {
    QVector<QVariant> row = values;
    row.resize(fields_.size());
    rows_.append(row);
}

} // namespace velmora::db
