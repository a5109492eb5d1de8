#pragma once
// The exam database Database/Schedual.mdb: the exam halls (classes), the exam
// timetable of the grade-classes (T1) and the committee timetable (AllSch).
// Every statement runs with bound values; failures arrive as db::DbError.
#include <QString>
#include <QVector>

namespace velmora::db {
class Connection;
}

namespace velmora::exams {

inline const QString ExamDatabaseFile = QStringLiteral("Schedual.mdb");
inline const QString LabelsDatabaseFile = QStringLiteral("Labels.mdb");

// A row of classes.
struct ExamHall {
    qint64 id = 0;
    QString title;
};

// A row of the exam timetable T1: the columns the program reads.
struct ExamTimetableRow {
    QString d1; // weekday
    QString d2; // date
    QString d3; // grade-class text
    QString d4; // subject
    QString d8; // period of the day
};

// The exam timetable's text for a grade-class: its two parts joined by two
// blanks, a dash and two blanks.
QString gradeClassText(const QString& grade, const QString& cls);

class ExamDatabase {
public:
    // The connection text of Schedual.mdb, with ";Mode=Read|Write".
    static QString connectionText();
    // Opens Schedual.mdb on the given connection, closing it first when open.
    static void open(db::Connection& connection);

    // Every hall, oldest (lowest id) first.
    static QVector<ExamHall> halls(db::Connection& connection);
    // Adds a hall under the title with the blanks at both ends removed and
    // returns its id. An empty title is refused (returns 0, adds nothing).
    static qint64 addHall(db::Connection& connection, const QString& title);

    // The timetable rows of one grade-class in timetable order (d3, d2, d8).
    // The grade-class matches only as a whole token of d3: grade 1 class 1
    // does not take the rows of grade 1 class 10. An empty text takes every
    // row whose d3 is set.
    static QVector<ExamTimetableRow> timetableOf(db::Connection& connection, const QString& gradeClass);
    // True when text holds needle with neither a letter nor a digit right
    // before or after it.
    static bool containsWholeToken(const QString& text, const QString& needle);
};

} // namespace velmora::exams
