#pragma once
// The class roster: the students of the class chosen in the main window's
// selectors, loaded by the hidden Header button and bound to the list
// layouts. A course section reads T1 (all columns, the section and the
// subject matched exactly, ordered by record number) and takes its teacher
// from the section's teacher row of the subject (the first by record
// number; the section's teacher rows read once for all its subjects); a
// track class reads d0, d1, d3, d7 of masarat in serial order.
#include "platform/db/Recordset.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace velmora::db { class Connection; }

namespace velmora::printing {

// The teacher shown while no teacher is known for the class.
inline const QString TeacherPlaceholder = QStringLiteral("اسم المعلم/");

// A selection that names no class: nothing chosen, or an entry that is not
// in the form a sheet needs. Batches tell it as "التحديد خطأ" and its reason.
class RosterError : public std::runtime_error {
public:
    explicit RosterError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }
private:
    QString message_;
};

class ClassRoster {
public:
    enum class Kind { None, Course, Track };

    // Loads the class `section` (the text of Sho3bah_1) and, for a course
    // section, `subject` (the text of Sho3bah_2). Sets the teacher: the name
    // of the section's teacher row when it is longer than 10 characters,
    // otherwise the placeholder. Any failure (no class chosen, a database
    // error) empties the roster and reaches the caller: the rows of the
    // previous class are never left in place.
    void load(db::Connection& connection, const QString& section, const QString& subject);

    // The rows, one object for the whole run, so layouts can bind it by
    // reference. After a load the current row is the first.
    const db::Recordset& rows() const { return rows_; }
    db::Recordset& rows() { return rows_; }
    Kind kind() const { return kind_; }
    const QString& teacherName() const { return teacher_; }
    // The class and subject texts of the last load (empty after a failure).
    const QString& section() const { return section_; }
    const QString& subject() const { return subject_; }

    void clear();

private:
    db::Recordset rows_;
    Kind kind_ = Kind::None;
    QString section_;
    QString subject_;
    QString teacher_ = TeacherPlaceholder;
};

// The teacher rows of `section` (d2 = '1', every column), in the order of
// their record numbers, then course, then as written. Kept while the
// connection's file is written by no one: a batch asks for every subject of
// one section in turn (the roster's teacher and the marks sheet's), and
// reads them once. Throws db::DbError.
const db::Recordset& sectionTeachers(db::Connection& connection, const QString& section);

// The roster of the run (ClassRoster of the main window).
ClassRoster& classRoster();

// The exports that the roster load runs when the lists panel asked for one.
enum class ExportKind { Excel, Word };
using ExportRunner = std::function<void(ExportKind)>;
void setExportRunner(ExportRunner runner);

// The click routine of the main window's hidden Header button: takes and
// clears the export requests (data::ExportToExcel, data::ExportToWord), loads
// classRoster() for the chosen class, sets data::CurrentTeacherName, then runs
// the export asked for (Excel before Word). Errors reach the caller; a
// request taken before a failure is dropped, never run on a later load.
void Header_Click(db::Connection& mainConnection, const QString& sho3bah1, const QString& sho3bah2);

} // namespace velmora::printing
