#pragma once
// The register's four printed summaries without the window: which entries
// each one reads, the rows it binds to its layout, the texts of its header
// and footer, and the preparation of the layouts Abcentees (the day, month or
// period list and the notice for one student), AbcenteesAll (class totals)
// and AbcentLand (the monthly morning-lateness grid).
//
// The builders read the store and throw db::DbError on a database failure;
// the layout preparers throw report::ReportError for a layout that lacks a
// name they fill.
#include "platform/db/Recordset.h"
#include "platform/report/Layout.h"
#include "register/RegisterStore.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace velmora::report { class ReportLayout; }

namespace velmora::reg {

// Prompts the period fields show while no date is chosen.
inline const QString StartPrompt = QStringLiteral("اضغط لتحديد التاريخ");
inline const QString EndPrompt = QStringLiteral("اضغط للتحديد التاريخ");

// ---- shared pieces ----

// Whole minutes as hours ":" two-digit minutes, as the register prints
// every length of time: 125 gives "2:05", 60 "1:00".
QString hoursMinutes(qint64 minutes);
// Minutes of an entry: 60 x hours + minutes, each read as a number (a text
// that is not one counts 0).
qint64 entryMinutes(const QVariant& hours, const QVariant& minutes);
// Hijri month name of a month number ("محرم" .. "ذو الحجة"); "" outside 1..12.
QString hijriMonthName(int month);
// Sets data::ReportMonthName from a month number (kept as it was outside
// 1..12) and returns it.
QString takeReportMonthName(int month);

// ---- the day, month or period list (Abcentees as a list) ----

enum class ListScope { Day, Month, Period };

struct ListRequest {
    RegisterTable table = RegisterTable::Absence;
    ExcuseFilter excuse = ExcuseFilter::Unexcused;
    ListScope scope = ListScope::Day;
    QString start; // Label5: a date text or its prompt
    QString end;   // Label6: a date text or its prompt
};

// The message that stops the list (title "التاريخ"), or "" when it can run.
QString listRefusal(const ListRequest& request);

struct ListSummary {
    std::shared_ptr<db::RowSet> rows; // se, d0..d10, dt (the date), hm (the time)
    QString title;      // Class
    QString excuseLine; // kl5
    QString endLine;    // Label1 (period only)
    // What its file is named after: the list covers every class, so its
    // kind and excuse ("قائمة الغياب بدون عذر") and its dates ("يوم
    // 1446-05-04", "شهر جمادى الاولى 1446", "من 1446-05-01 إلى
    // 1446-05-30"), no class.
    QString fileTitle;
    QString fileSpan;
};

// The entries of the day (by name), of the month of that year or of the
// period (by date). Sets data::ReportMonthName for a month list.
ListSummary buildList(RegisterStore& store, const ListRequest& request);

// ---- the notice for one student (Abcentees as a notice) ----

struct NoticeRequest {
    RegisterTable table = RegisterTable::Absence;
    ExcuseFilter excuse = ExcuseFilter::Unexcused;
    QString start, end; // Label5, Label6
    QString record;     // the student's record number
    QString name;       // the student's name as listed
};

struct NoticeSummary {
    std::shared_ptr<db::RowSet> rows; // se, d0..d11
    QString title;       // Label2
    QString studentName; // StudentName
};

// The violation text of one entry: for a lateness or behaviour entry the
// description of its code (the part after ":"), "تأخر" for a code without
// ":", "" without a code; for an absence "غياب", followed by ": " and the
// excuse when it was excused with one.
QString noticeText(RegisterTable table, const QVariant& code, const QString& excused, const QVariant& excuse);

NoticeSummary buildNotice(RegisterStore& store, const NoticeRequest& request);

// ---- class totals (AbcenteesAll) ----

// "عدد أيام التأخر بدون عذر: [ n ] " when the whole hours of the unexcused
// total pass 7 (n = hours / 7), else "".
QString unexcusedDaysText(qint64 unexcusedMinutes);

struct TotalsSummary {
    std::shared_ptr<db::RowSet> rows; // d0..d30
    QString title;                    // Class
};

// One row per listed student with at least one S2 entry, in list order.
TotalsSummary buildTotals(RegisterStore& store, const QStringList& records);

// ---- the monthly grid (AbcentLand) ----

struct MonthShape {
    int year = 0;
    int month = 0;
    int firstWeekday = 0; // 0 Sunday .. 6 Saturday
    int length = 30;      // 29 or 30
};

// The month of a date text ("yyyy/mm/dd") from the Hijri year table; no value
// when the text holds no month of the table.
std::optional<MonthShape> monthShapeOf(const QString& hijriDateText);

struct GridColumn {
    int day = 0;     // day of the month
    int weekday = 0; // 0 Sunday .. 4 Thursday
};
// The school days (Sunday to Thursday) of a month, in order; 20 to 22.
QVector<GridColumn> schoolDayColumns(int firstWeekday, int length);
// "أحد", "اثنين", "ثلاثاء", "أربعاء", "خميس".
QString weekdayCaption(int weekday);
// "[ h:mm ]" for an unexcused entry, "h:mm" for an excused one, as
// hoursMinutes gives the entry's length; hours or minutes stored as anything
// but a number print as stored.
QString gridCell(const QString& hours, const QString& minutes, bool excused);

inline constexpr int MaxGridColumns = 22;

struct GridRequest {
    QString start;       // Label5
    QStringList records; // List1
    QStringList names;   // SelectList, item for item
    QString className;   // what Label2 shows
};

struct GridSummary {
    std::shared_ptr<db::RowSet> rows; // d0..d25
    MonthShape shape;
    QVector<GridColumn> columns;
    QString title;      // kl5
    QString monthLine;  // class
    QString legend;     // Label1 of the footer
    QString className;  // Label2
    QString month;      // "ربيع الثاني 1445": the month its file names
};

// Needs a start date of a month of the table (monthShapeOf). Reads only the
// morning lateness of S2. Sets data::ReportMonthName.
GridSummary buildGrid(RegisterStore& store, const GridRequest& request, const MonthShape& shape);

// ---- layouts ----

// Puts a long-lived layout back as the stored file has it (caption,
// visibility, colour, data field, section heights, orientation and width):
// report::restoreSections with those parts.
void restoreStored(report::ReportLayout& layout);

// Each sets the layout's header and footer (school lines, logo, signatory),
// its own texts and the rows as its data source.
void prepareList(report::ReportLayout& abcentees, const ListSummary& list);
void prepareNotice(report::ReportLayout& abcentees, const NoticeSummary& notice);
void prepareTotals(report::ReportLayout& abcenteesAll, const TotalsSummary& totals);
void prepareGrid(report::ReportLayout& abcentLand, const GridSummary& grid);

// Width of the grid's preview window.
inline constexpr double GridWindowWidth = report::LandscapeWindowWidth;

} // namespace velmora::reg
