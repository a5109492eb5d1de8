/*
 * Reads and changes the student lists, which live in masarat for track classes and in T1, among
 * the rows with d2 = '0', for courses. ListMode selects the table in each shared operation. The
 * two list queries go through readItems, and the StudentItem values it builds carry the rowid by
 * which later edits, moves and deletes find their row. Every change runs in its own transaction
 * and, except for addStudent, returns the number of rows affected.
 */
#include "students/StudentListOps.h"

#include "data/SectionList.h"
#include "platform/db/Connection.h"

namespace velmora::students {

namespace {

// The rows of one student: his own row, and when he has a record number
// every row with that number. Binds rowid, record, record.
const QString SameStudent = QStringLiteral("(rowid = ? OR (? <> '' AND d3 = ?))");

// The order must follow the placeholders in SameStudent. With an empty record the second half is
// false, so only the rowid matches; otherwise all students without a number would count as one.
QVariantList sameStudentParams(const StudentItem& item) {
    return {item.rowid, item.record, item.record};
}

QList<StudentItem> readItems(db::Recordset& rs) {
    QList<StudentItem> items;
    for (int row = 0; row < rs.recordCount(); ++row) {
        // Looked up by column name, because the two queries that feed this select different
        // columns.
        const QVariant name = rs.valueAt(row, QStringLiteral("d1"));
        if (name.isNull()) continue; // rows without a name are not listed
        StudentItem item;
        item.rowid = rs.rowidAt(row);
        item.order = rs.valueAt(row, QStringLiteral("d0")).toString();
        item.name = name.toString();
        item.record = rs.valueAt(row, QStringLiteral("d3")).toString();
        items << item;
    }
    return items;
}

} // namespace

ListMode modeOfEntry(const QString& entry) {
    // Every kind of entry other than Course is handled as a track class.
    return data::classifySection(entry) == data::SectionKind::Course ? ListMode::Course : ListMode::Track;
}

QString StudentItem::listText(ListMode mode) const {
    return (mode == ListMode::Track ? order : record) + QStringLiteral(" | ") + name;
}

QList<StudentItem> StudentListOps::trackStudents(db::Connection& c, const QString& classLabel) {
    db::Recordset rs = c.query(QStringLiteral("SELECT d0, d1, d3, d7 FROM masarat WHERE d7 = ? ORDER BY d0, rowid"),
                               {classLabel});
    return readItems(rs);
}

// The course is matched against d6 and the section against d7, so the values are bound in the
// reverse order of the parameters.
QList<StudentItem> StudentListOps::courseStudents(db::Connection& c, const QString& section, const QString& course) {
    db::Recordset rs = c.query(
        QStringLiteral("SELECT * FROM T1 WHERE d6 = ? AND d7 = ? AND d2 = '0' ORDER BY d3, rowid"), {course, section});
    return readItems(rs);
}

QStringList StudentListOps::coursesOfSection(db::Connection& c, const QString& section) {
    db::Recordset rs = c.query(data::SubjectsOfSectionSql, {section});
    QStringList courses;
    for (int row = 0; row < rs.recordCount(); ++row) {
        const QVariant v = rs.valueAt(row, 1);
        if (!v.isNull()) courses << v.toString();
    }
    return courses;
}

QString StudentListOps::latinDigits(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t u = ch.unicode();
        // Arabic-Indic digits: U+0663 is 3 past U+0660 and becomes '3'. The next range holds the
        // Persian forms; other characters stay as they are.
        if (u >= 0x0660 && u <= 0x0669)
            ch = QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9)
            ch = QChar(u'0' + (u - 0x06F0));
    }
    return out;
}

QString StudentListOps::padOrder(const QString& order) {
    const QString t = latinDigits(order.trimmed());
    // " ٥ " becomes "05" and "12" stays. Compared as text, "5" would come after "10", while "05"
    // comes before it. An empty order stays empty.
    return t.size() == 1 ? QStringLiteral("0") + t : t;
}

QString StudentListOps::serialNumber(int oneBased) {
    // 7 gives "07"; 100 stays "100", since the width is only a minimum.
    return QString::number(oneBased).rightJustified(2, QLatin1Char('0'));
}

void StudentListOps::addStudent(db::Connection& c, ListMode mode, const QString& name, const QString& record,
                                const QString& order, const QString& section, const QString& course) {
    db::Transaction tx(c);
    // The course has no column in masarat, so it is ignored for a track class.
    if (mode == ListMode::Track) {
        c.Execute(QStringLiteral("INSERT INTO masarat (d1, d3, d7, d0) VALUES (?, ?, ?, ?)"),
                  {name, latinDigits(record), section, padOrder(order)});
    } else {
        c.Execute(QStringLiteral("INSERT INTO T1 (d1, d2, d3, d4, d5, d6, d7, d0) VALUES (?, '0', ?, '0', '', ?, ?, ?)"),
                  {name, latinDigits(record), course, section, padOrder(order)});
    }
    tx.commit();
}

int StudentListOps::editStudent(db::Connection& c, ListMode mode, const StudentItem& item, const QString& name,
                                const QString& order) {
    db::Transaction tx(c);
    int changed = 0;
    if (mode == ListMode::Track) {
        // Goes by rowid alone, so other rows with the same record keep their name.
        changed = c.Execute(QStringLiteral("UPDATE masarat SET d0 = ?, d1 = ? WHERE rowid = ?"),
                            {padOrder(order), name, item.rowid});
    } else {
        // All rows of one student carry the same name.
        QVariantList params{name};
        // The new name comes first because SET stands before WHERE. A student with four course
        // rows under one record is renamed in all four, and 4 is returned. The order is not used
        // in this mode.
        params << sameStudentParams(item);
        changed = c.Execute(QStringLiteral("UPDATE T1 SET d1 = ? WHERE d2 = '0' AND ") + SameStudent, params);
    }
    tx.commit();
    return changed;
}

int StudentListOps::moveStudents(db::Connection& c, ListMode mode, const QList<StudentItem>& items,
                                 const QString& target) {
    // One transaction for the whole batch: if one item throws, the moves before it are undone as
    // well.
    db::Transaction tx(c);
    int changed = 0;
    for (const StudentItem& item : items) {
        // A track move also stores the trimmed name; in T1 only d7 changes, so the student keeps
        // his course.
        if (mode == ListMode::Track)
            changed += c.Execute(QStringLiteral("UPDATE masarat SET d1 = ?, d7 = ? WHERE rowid = ?"),
                                 {item.name.trimmed(), target, item.rowid});
        else
            changed += c.Execute(QStringLiteral("UPDATE T1 SET d7 = ? WHERE rowid = ? AND d2 = '0'"),
                                 {target, item.rowid});
    }
    tx.commit();
    return changed;
}

int StudentListOps::copyStudents(db::Connection& c, ListMode mode, const QList<StudentItem>& items,
                                 const QString& course, const QString& target) {
    db::Transaction tx(c);
    int added = 0;
    // The source rows stay and each item adds a new row. Nothing checks whether the target already
    // lists the student, so copying twice adds him twice.
    for (const StudentItem& item : items) {
        if (mode == ListMode::Track)
            added += c.Execute(QStringLiteral("INSERT INTO masarat (d0, d1, d3, d7) VALUES (?, ?, ?, ?)"),
                               {item.order.trimmed(), item.name.trimmed(), item.record.trimmed(), target});
        else
            added += c.Execute(
                QStringLiteral("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES (?, ?, '0', ?, '0', '', ?, ?)"),
                {item.order.trimmed(), item.name.trimmed(), item.record.trimmed(), course, target});
    }
    tx.commit();
    return added;
}

int StudentListOps::deleteStudent(db::Connection& c, ListMode mode, DeleteScope scope, const StudentItem& item,
                                  const QString& section, const QString& course) {
    db::Transaction tx(c);
    int changed = 0;
    if (mode == ListMode::Track) {
        // Only the whole-school delete is offered for a track class.
        changed = c.Execute(QStringLiteral("DELETE FROM masarat WHERE ") + SameStudent, sameStudentParams(item));
    } else {
        // Starts with all rows of the student in the school; a Course or Section scope narrows it.
        // Each added condition must append its value to params in the same step, or the
        // placeholders no longer line up.
        QString where = QStringLiteral("d2 = '0' AND ") + SameStudent;
        QVariantList params = sameStudentParams(item);
        if (scope == DeleteScope::Course) {
            where += QStringLiteral(" AND d6 = ?");
            params << course;
        } else if (scope == DeleteScope::Section) {
            where += QStringLiteral(" AND d7 = ?");
            params << section;
        }
        changed = c.Execute(QStringLiteral("DELETE FROM T1 WHERE ") + where, params);
    }
    tx.commit();
    return changed;
}

int StudentListOps::renumber(db::Connection& c, ListMode mode, const QList<StudentItem>& items) {
    db::Transaction tx(c);
    int changed = 0;
    const QString sql = mode == ListMode::Track
                            ? QStringLiteral("UPDATE masarat SET d0 = ? WHERE rowid = ?")
                            : QStringLiteral("UPDATE T1 SET d0 = ? WHERE rowid = ? AND d2 = '0'");
    // The position in the list is the number, so the caller's order decides: the third item gets
    // "03". An item whose row is gone changes nothing but still uses up its number.
    for (int i = 0; i < items.size(); ++i) changed += c.Execute(sql, {serialNumber(i + 1), items[i].rowid});
    tx.commit();
    return changed;
}

int StudentListOps::deleteAllStudents(db::Connection& c) {
    db::Transaction tx(c);
    // T1 rows with any other d2 are not student rows here and stay.
    const int changed = c.Execute(QStringLiteral("DELETE FROM T1 WHERE d2 = '0'"));
    tx.commit();
    return changed;
}

} // namespace velmora::students
