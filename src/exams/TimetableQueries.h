#pragma once
// What the planning boards ask the stored class lists (T1 of MyDatabase.mdb)
// about a course: its row count, its sections, its teacher in a section, and
// which students would sit two courses of one time slot. Every value goes in
// bound; failures arrive as db::DbError.
#include <QString>
#include <QStringList>

namespace velmora::db {
class Connection;
}

namespace velmora::exams {

// The full name of the research course that the short "البحث" stands for.
inline const QString ResearchCourse = QStringLiteral("البحث ومصادر المعلومات");

class TimetableQueries {
public:
    // Each of these opens a connection of its own to MyDatabase.mdb.

    // Every row of the course: students of all sections, teacher rows, copies.
    static int count(const QString& subject);
    // The course's sections, each followed by "-", in the selector's order;
    // "البحث" (blanks around it ignored) stands for the research course.
    static QString sections(const QString& subject);
    // The last word of the teacher of the course in that section (its row of
    // kind '1'); empty when the section has no teacher row.
    static QString teacher(const QString& subject, const QString& section);

    // The students who would sit two or more different courses of one time
    // slot: "<number of courses><name>" for each, in record-number order.
    // Teachers are never listed; two rows of one course are no clash. Fewer
    // than two different courses give no finding and run no query. Runs on
    // the connection given (MyDatabase.mdb).
    static QStringList clashes(db::Connection& connection, const QStringList& courses);
};

} // namespace velmora::exams
