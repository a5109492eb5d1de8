#pragma once
// What the courses and tracks imports share: the outcome of an import, the
// texts of their messages, and the rebuild of the main window's section
// list after an import.
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora::db {
class Connection;
class Statement;
}

namespace velmora::students {

// Called with the status line's new text while a workbook is read.
using ImportStatus = std::function<void(const QString&)>;
// Opens (or hands over) the database connection an import writes to. It is
// called only once the workbook has been read and accepted, so a rejected
// or unreadable workbook is reported as such even when the database cannot
// be opened. Throws db::DbError.
using ImportConnection = std::function<db::Connection&()>;

struct ImportOutcome {
    enum class Kind {
        Imported, // the stored list was replaced
        Rejected, // not a workbook of that system; nothing stored
        Failed    // the workbook or the database failed; nothing stored
    };
    Kind kind = Kind::Failed;
    // Courses: the result of the workbook check ("NO Names" when rejected).
    QString sheetLayouts;
    // Failed: what failed, in Arabic, for the error message.
    QString error;
    // Imported: course sections (sheets) or track classes, and student rows.
    int sections = 0;
    int students = 0;

    bool imported() const { return kind == Kind::Imported; }
};

namespace ImportTexts {
inline const QString Notice = QStringLiteral("تنبيه");
inline const QString ImportedFirst = QStringLiteral("تم استيراد بيانات ");
inline const QString ImportedLast = QStringLiteral("يمكن الآن العمل على البيانات الجديدة");
inline const QString Sorry = QStringLiteral("نأسف على هذا الخطأ");
inline const QString HowToExport = QStringLiteral("هل تريد أن تتعرف على طريقة تصدبر الملف من نظام نور؟");
inline const QString NotCourses = QStringLiteral("لا يحتوي هذا الملف على بيانات نظام المقررات");
inline const QString NotTracks = QStringLiteral("لا يحتوي هذا الملف على بيانات نظام المسارات");
inline const QString StoreFailed =
    QStringLiteral("تعذر حفظ الأسماء في قاعدة البيانات، وبقيت القوائم المحفوظة كما كانت");
inline const QString NoPath = QStringLiteral("لم يتم اختيار ملف");
// The names were stored but the main window's section list could not be read
// again: the import says so, with the reason.
inline const QString NotRefreshed =
    QStringLiteral("حُفظت الأسماء، وتعذر تحديث قائمة الفصول في النافذة الرئيسة؛ أعد تشغيل البرنامج لتظهر الفصول الجديدة");
} // namespace ImportTexts

// The flow both imports share. read() reads the whole workbook at path and
// says whether it is accepted; only then is the connection opened and
// store() given it to replace the stored list in one transaction. The
// outcome is Imported, Rejected or Failed (an unreadable or too large
// workbook, or a database that cannot be opened or written), with the
// Arabic error text; the caller adds its own counts and layout text.
ImportOutcome runImport(const QString& path, const std::function<bool()>& read,
                        const std::function<void(db::Connection&)>& store, const ImportConnection& connection);

// What both imports' store() do: within one transaction, every row of
// `table` deleted, then `write` given the one prepared `insertSql` statement
// to run once per row. With `indexesAfter` the table's indexes are dropped
// before the rows and made again after them (quicker than keeping two
// indexes up to date row by row; for one it gains nothing); a failure rolls
// all of it back, indexes included. Throws db::DbError.
void replaceRows(db::Connection& connection, const QString& table, const QString& insertSql, bool indexesAfter,
                 const std::function<void(db::Statement&)>& write);

// The end message: "تم استيراد بيانات ", a line with the counts, and
// "يمكن الآن العمل على البيانات الجديدة". sectionWord names what was
// counted ("الشعب" or "الفصول").
QString importedMessage(const QString& sectionWord, int sections, int students);
// The rejection question: the first line, then the offer of the help page.
QString rejectedMessage(const QString& firstLine);
// The error message: "نأسف على هذا الخطأ" and what failed.
QString failedMessage(const QString& error);

// The main window's section list refreshed after an import (MainShell's
// rebuildSectionList: the course sections of T1, then the track classes of
// masarat, each once, "-" included, none chosen); the reason it could not
// be read, empty when it was or when there is no main window.
QString refreshSectionList();
// The message of an import whose section list could not be refreshed.
QString notRefreshedMessage(const QString& reason);

} // namespace velmora::students
