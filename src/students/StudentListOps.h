#pragma once
// The stored-list side of the student-list editor: which students a class or
// a course section lists, and the writes behind the editor's add, edit, move,
// copy, delete and renumber commands. Course sections live in T1, track
// classes in masarat.
//
// A listed student is identified by the rowid of his row; his record number
// (d3) joins his other rows only when he has one. Every write touches student
// rows only (T1.d2 = '0'), matches classes and sections exactly, and runs in
// one transaction. All functions throw db::DbError.
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::db {
class Connection;
}

namespace velmora::students {

enum class ListMode { Course, Track };

// The mode of a section-selector entry: "الشعبة" as first word is a course
// section, anything else a track class.
ListMode modeOfEntry(const QString& entry);

// One listed student.
struct StudentItem {
    qint64 rowid = -1;
    QString order;  // d0
    QString name;   // d1
    QString record; // d3
    // What the list shows: order and name (track class) or record number
    // and name (course section), joined by " | ".
    QString listText(ListMode mode) const;
};

enum class DeleteScope { Course = 0, Section = 1, School = 2 };

class StudentListOps {
public:
    // Students of a track class (masarat.d7 equal to the entry), by d0 as text.
    static QList<StudentItem> trackStudents(db::Connection& c, const QString& classLabel);
    // Students of one course of a course section, by record number as text.
    static QList<StudentItem> courseStudents(db::Connection& c, const QString& section, const QString& course);
    // Courses of a course section (teacher rows count), in the selector's order.
    static QStringList coursesOfSection(db::Connection& c, const QString& section);

    // Arabic-Indic and Eastern Arabic-Indic digits as Latin digits: record
    // and order numbers are stored with Latin digits, the way the imports
    // store them, so that a number typed on an Arabic layout still joins
    // the student's other rows.
    static QString latinDigits(const QString& text);
    // A one-character order number gets a leading "0"; blanks around it go;
    // digits are stored as Latin digits.
    static QString padOrder(const QString& order);
    // Two-digit numbers from 1: "01".."09", "10", ..., "100".
    static QString serialNumber(int oneBased);

    // Adds a student to the class (track) or to the course of the section.
    static void addStudent(db::Connection& c, ListMode mode, const QString& name, const QString& record,
                           const QString& order, const QString& section, const QString& course);
    // Track class: order number and name of that row. Course section: the
    // name in every student row of the record number (or of that row alone
    // when he has none); the order number is not used there.
    static int editStudent(db::Connection& c, ListMode mode, const StudentItem& item, const QString& name,
                           const QString& order);
    // Moves the students into the target: masarat.d7 of the row (track), or
    // T1.d7 of his row for that course (course section).
    static int moveStudents(db::Connection& c, ListMode mode, const QList<StudentItem>& items,
                            const QString& target);
    // Keeps the students where they are and adds a row for each of them in
    // the target class (track) or in the same course of the target section.
    static int copyStudents(db::Connection& c, ListMode mode, const QList<StudentItem>& items,
                            const QString& course, const QString& target);
    // Deletes the student from the course (every section), from the section
    // (every course) or from the school (every row of the mode's table).
    static int deleteStudent(db::Connection& c, ListMode mode, DeleteScope scope, const StudentItem& item,
                             const QString& section, const QString& course);
    // Numbers the rows 01, 02, ... in the given order.
    static int renumber(db::Connection& c, ListMode mode, const QList<StudentItem>& items);
    // Deletes every student row of T1.
    static int deleteAllStudents(db::Connection& c);
};

} // namespace velmora::students
