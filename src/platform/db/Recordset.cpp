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
    adding_ = true;
    changed_ = QVector<bool>(fields_.size(), false);
}

void Recordset::setValue(int field, const QVariant& v) {
    if (!adding_ && !dirty_) {
        requireRow();
        before_ = rows_[pos_];
        changed_ = QVector<bool>(fields_.size(), false);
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
        values << rows_[pos_][i];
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
            rowids_[pos_] = conn_->lastInsertRowid();
        } else if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral("=?");
            values << rowids_.value(pos_, -1);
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
        rows_.removeLast();
        rowids_.removeLast();
        pos_ = rows_.size();
    } else if (dirty_) {
        rows_[pos_] = before_;
    }
    adding_ = false;
    dirty_ = false;
}

void Recordset::Delete() {
    if (!editable())
        throw DbError(ErrorKind::ReadOnly, QStringLiteral("لا يمكن حذف سجل من هذه المجموعة"));
    requireRow();
    conn_->Execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid=?").arg(table_), {rowids_[pos_]});
    rows_.remove(pos_);
    rowids_.remove(pos_);
    dirty_ = false;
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
