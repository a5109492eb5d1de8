#include "CoursesImport.h"

#include "platform/db/Connection.h"
#include "platform/workbook/WorkbookReader.h"

#include <algorithm>

namespace velmora::students {

using workbook::WorkbookReader;

const QString CoursesImport::Title = QStringLiteral("كشف رصد درجات_مقررات");
const QString CoursesImport::NameHeader = QStringLiteral("اسم الطالب");
const QString CoursesImport::TeacherPrefix = QStringLiteral("اسم المعلم ");
const QString CoursesImport::RejectedLayouts = QStringLiteral("NO Names");
const QString CoursesImport::SectionWord = QStringLiteral("الشعب");
const QStringList CoursesImport::NameColumns = {"v", "w", "t", "q", "s", "j", "n", "g", "l", "x"};
const QStringList CoursesImport::RecordColumns = {"w", "x", "v", "S", "t", "n", "r", "n", "q", "y"};

namespace {
constexpr int HeaderRow = 19;
constexpr int FirstStudentRow = 20;
const QString QuranWord = QStringLiteral("قرآن");
const QString WorkshopWord = QStringLiteral("الورشة");

QString sheetName(int n) { return QStringLiteral("Sheet") + QString::number(n); }
} // namespace

QString CoursesImport::findNameColumn(const WorkbookReader& reader) {
    for (const QString& column : NameColumns)
        if (reader.cell(column, HeaderRow).left(10) == NameHeader) return column;
    return QString();
}

QString CoursesImport::recordColumnFor(const QString& nameColumn, const QString& course) {
    if (course.contains(QuranWord) || course.contains(WorkshopWord)) return QStringLiteral("u");
    return RecordColumns.value(NameColumns.indexOf(nameColumn));
}

QString CoursesImport::teacherName(const QString& cell) {
    QString text = cell;
    text.replace(TeacherPrefix, QStringLiteral("أ."), Qt::CaseInsensitive);
    return text.left(50);
}

CoursesImport::Workbook CoursesImport::read(WorkbookReader& reader, const ImportStatus& status) {
    Workbook book;
    const WorkbookReader::Budget budget = WorkbookReader::budget();
    const qsizetype mostRows = qsizetype(budget.rows + budget.sheets);
    reader.selectSheet(sheetName(1));
    if (reader.cell(QStringLiteral("I17")) != Title) {
        book.sheetLayouts = RejectedLayouts;
        return book;
    }
    // One pass over the sheets: a sheet is checked for its name header and,
    // when it has one, read at once. The rows are the same as those of a
    // check over all sheets followed by a reading of the accepted ones.
    for (int n = 1;; ++n) {
        if (n > 1) {
            if (!reader.hasSheet(sheetName(n))) break;
            reader.selectSheet(sheetName(n));
        }
        const QString nameColumn = findNameColumn(reader);
        if (nameColumn.isEmpty()) break;
        const QString course = reader.cell(QStringLiteral("C8"));
        const QString section = reader.cell(QStringLiteral("C12"));
        const QString recordColumn = recordColumnFor(nameColumn, course);
        book.sheetLayouts += QStringLiteral("19,") + nameColumn + QLatin1Char(',') + recordColumn + QLatin1Char('|');
        if (status) status(QStringLiteral(" تجهيز ") + section + QLatin1Char(' ') + course);

        // Room for every row the sheet can hold, made at once when the list
        // has too little: at least twice what it had, since room made sheet
        // by sheet to the exact size would copy every row read so far at
        // each sheet. Never past the most rows a workbook within the
        // budget can bring (a student's row has a value; a sheet adds its
        // teacher's).
        const qsizetype sheetRoom = book.rows.size() + std::max(0, reader.rowCount() - FirstStudentRow + 2);
        if (sheetRoom > book.rows.capacity())
            book.rows.reserve(std::min(std::max(sheetRoom, 2 * book.rows.capacity()), mostRows));
        int row = FirstStudentRow;
        for (int serial = 1;; ++serial, ++row) {
            const QString name = reader.cell(nameColumn, row);
            if (name.isEmpty()) break;
            const QString record = reader.cell(recordColumn, row);
            if (status)
                status(section + QStringLiteral(" - ") + course + QStringLiteral("] ") + QString::number(serial) +
                       QLatin1Char(' ') + name + QLatin1Char(']'));
            book.rows << data::CourseListRow::student(QString::number(serial), name, record, course, section);
            ++book.students;
        }
        // The closing row: its C is the teacher row's record, and F of the
        // row after it names the teacher.
        book.rows << data::CourseListRow::teacher(teacherName(reader.cell(QStringLiteral("F"), row + 1)),
                                                  reader.cell(QStringLiteral("C"), row), course, section);
        ++book.sheets;
    }
    return book;
}

CoursesImport::Workbook CoursesImport::read(const QString& path, const ImportStatus& status) {
    WorkbookReader reader;
    reader.open(path);
    return read(reader, status);
}

void CoursesImport::store(db::Connection& connection, const QVector<data::CourseListRow>& rows) {
    // Its two indexes are made again after the rows: quicker.
    replaceRows(connection, QStringLiteral("T1"), data::InsertCourseRowSql, true, [&rows](db::Statement& insert) {
        for (const data::CourseListRow& r : rows) insert.run(r.d0, r.d1, r.d2, r.d3, r.d4, r.d5, r.d6, r.d7);
    });
}

ImportOutcome CoursesImport::run(const QString& path, db::Connection& connection, const ImportStatus& status) {
    return run(path, [&connection]() -> db::Connection& { return connection; }, status);
}

ImportOutcome CoursesImport::run(const QString& path, const ImportConnection& connection, const ImportStatus& status) {
    Workbook book;
    ImportOutcome outcome = runImport(
        path,
        [&] {
            book = read(path, status);
            return !book.rejected();
        },
        [&](db::Connection& database) { store(database, book.rows); }, connection);
    // Empty when the workbook could not be read.
    outcome.sheetLayouts = book.sheetLayouts;
    if (outcome.imported()) {
        outcome.sections = book.sheets;
        outcome.students = book.students;
    }
    return outcome;
}

} // namespace velmora::students
