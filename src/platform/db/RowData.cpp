#include "RowData.h"
#include "platform/BidiText.h"

namespace velmora::db {

int RowData::fieldIndex(const QString& name) const {
    QString wanted = name.trimmed();
    // "T1.D7" and "[d7]" name the column d7.
    if (wanted.startsWith('[') && wanted.endsWith(']')) wanted = wanted.mid(1, wanted.size() - 2);
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(wanted, Qt::CaseInsensitive) == 0) return i;
    const int dot = wanted.lastIndexOf('.');
    if (dot >= 0) return fieldIndex(wanted.mid(dot + 1));
    return -1;
}

QVariant RowData::valueAt(int row, int field) const {
    if (row < 0 || row >= rows_.size() || field < 0 || field >= fields_.size()) return {};
    return rows_[row][field];
}

QVariant RowData::valueAt(int row, const QString& field) const {
    return valueAt(row, fieldIndex(field));
}

void RowData::MoveNext() {
    if (pos_ < rows_.size()) ++pos_;
}

void RowData::MovePrevious() {
    if (pos_ >= 0) --pos_;
}

int RowData::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(ErrorKind::MissingColumn,
                      QStringLiteral("لا يوجد حقل بالاسم %1").arg(isolated(name)));
    return i;
}

void RowData::requireRow() const {
    if (bof() || eof())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("لا يوجد سجل حالي"));
}

QVariant RowData::value(int field) const {
    requireRow();
    if (field < 0 || field >= fields_.size())
        throw DbError(ErrorKind::MissingColumn, QStringLiteral("رقم الحقل %1 خارج المدى").arg(field));
    return rows_[pos_][field];
}

QVariant RowData::value(const QString& name) const {
    return value(requireField(name));
}

void RowData::setValue(int field, const QVariant& v) {
    requireRow();
    if (field < 0 || field >= fields_.size())
        throw DbError(ErrorKind::MissingColumn, QStringLiteral("رقم الحقل %1 خارج المدى").arg(field));
    rows_[pos_][field] = v;
}

} // namespace velmora::db
