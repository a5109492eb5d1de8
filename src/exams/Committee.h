#pragma once
// What the main window's committee panel prints, without any window:
// - the committee settings (the committee's class and its numbering);
// - the seat-number stickers: the students of one class entry, numbered and
//   paired two to a row in SeatRows for the layout LabelP;
// - the answer-sheet receipts (ExSign): the class caption built from the
//   entry's parts and the subject heads taken from the exam timetable.
// The class entries here are the older form of the subject selector's
// entries: track, class and grade joined by "-".
#include "exams/ExamDatabase.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace velmora::db {
class Connection;
}
namespace velmora::report {
class ReportLayout;
}

namespace velmora::exams {

// The committee's class choice and numbering, read on every run of the seat
// stickers and the receipts. No window edits them; the main window keeps them.
struct CommitteeSettings {
    int classIndex = -1;  // position of the committee's class in the subject selector (Combo9)
    QString classText;    // that entry's text
    bool allSeries = false; // the seats start at `start` (All_Series = 1)
    int start = 1;          // Div
    bool classSeries = false; // numbering goes on after the earlier classes of the same track and class,
                              // with the grade digit in front (ClassSeries = 1)
};

// ---- seat numbers ----

// The prefix of a class text: "1" for "الأول"/"أول", "2" for "الثاني"/"ثاني",
// "3" for "الثالث"/"ثالث", a later one winning; empty otherwise.
QString seatPrefix(const QString& classText);
// The prefix followed by the counter written with at least two digits.
QString seatNumber(const QString& prefix, int counter);

// The three parts of a class entry (track, class, grade), each trimmed;
// false when the entry has fewer than three "-"-separated pieces.
bool seatEntryParts(const QString& entry, std::array<QString, 3>* parts);

struct SeatStudent {
    QString name;
    QString record;
};

// The students (d2 = '0') of T1 whose course holds the class part, whose d5
// holds the track part and whose section is the grade part, one per record
// number (the row stored first). Ordered by record number for the track
// "مقررات", by name for any other. Throws db::DbError.
QVector<SeatStudent> readSeatStudents(db::Connection& connection, const std::array<QString, 3>& parts);
// Their number, by the same rule.
int countSeatStudents(db::Connection& connection, const std::array<QString, 3>& parts);

// Seven text fields d0..d6; one row holds two students: d1 name and d3 seat
// of the first, d2 name and d5 seat of the second, d4 the second committee
// line, d6 the committee name (d0 not filled). An odd last student leaves d2
// and d5 of the last row empty.
class SeatRows : public db::RowSet {
public:
    SeatRows() { rebuild(); }
    void rebuild();
    // Rebuilds and fills; the first seat is counter + 1.
    void fill(const QVector<SeatStudent>& students, const QString& prefix, int counter, const QString& committee,
              const QString& secondLine);
};

// The program's one SeatRows; it stays bound to LabelP after a run.
SeatRows& seatRows();

// The counter before the first seat of the committee's class.
// `entries` are the subject selector's entries, `index` the class's position.
// Start: 0, or start - 1 with allSeries. With classSeries and a position past
// 0, the counter becomes the number of students of the entries of the same
// group (the first entry holding the class's first two pieces, up to the
// entry before the class), counted with `count`.
// `count` may throw; the error reaches the caller.
int seatCounterStart(const CommitteeSettings& settings, const QStringList& entries, int index,
                     const std::function<int(const std::array<QString, 3>&)>& count);

// ---- answer-sheet receipts ----

// The eight subject heads of ExSign, Label5 to Label12.
inline constexpr int ReceiptSubjectHeads = 8;

// Sets the three class-entry parts from an entry: every slot is cleared first when
// the entry has fewer than three pieces, so no part of another class stays.
// Then the pieces (as they are) fill the parts; a non-empty first part is put
// before the second with " ", and with `showSection` once more with "-".
// Returns the class caption: part 1, "-", part 2, "   [  ", part 3, "  ]".
QString receiptCaption(const QString& entry, bool showSection, std::array<QString, 3>& entryParts);

// The timetable text of the committee's class: its first two pieces trimmed
// and joined by "  -  "; empty when there is no class or it has fewer than
// two pieces.
QString committeeGradeClass(const QString& classText);

// Puts "-" into every subject head, then the first eight subjects in order.
void setReceiptHeads(report::ReportLayout& layout, const QStringList& subjects);

} // namespace velmora::exams
