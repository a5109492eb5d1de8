#include "MarksSheet.h"

#include "ClassRoster.h"

#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "data/SharedState.h"
#include "platform/Seams.h"
#include "platform/db/Connection.h"
#include "platform/log/Log.h"
#include "platform/ui/MessageBox.h"

#include <array>
#include <utility>
#include <vector>
#include <memory>

namespace velmora::printing {

namespace {

const QString Title = QStringLiteral("تنبيه");
const QString CrLf = QStringLiteral("\r\n");
const QString NoSchemeText = QStringLiteral(" عفوًا حصل خطأ في الوصول إلى بيانات المادة");

// The teacher row of the course and section: the course as listed, found
// inside the stored course name; the section matched exactly. Rows of one
// d3 come in the order of the section index.
const QString TeacherSql = QStringLiteral(
    "select * from T1 Where d6  like ? ESCAPE '\\' and d7 = ? and d2 ='1' order by d3, d6, rowid");
// The same in two steps: the section's teacher rows in that order
// (sectionTeachers), then the first whose course contains the course as LIKE
// finds it (ASCII letters without regard to case).

struct Move {
    const char* section;
    const char* element;
    double left;  // < 0: left unchanged
    double width; // < 0: width unchanged
};

// What a landscape sheet moves: the name and number columns to the right of
// the wider page, the header frame wider, the kingdom lines to the right.
const Move LandscapeMoves[] = {
    {"Section2", "sh_name", 11050, 5000}, {"Section2", "La_name", 11050, 5000},
    {"Section2", "sh_num", 15550, -1},    {"Section2", "La_num", 15550, -1},
    {"Section1", "Shape16", 11050, 5000}, {"Section1", "Text7", 11050, 4300},
    {"Section1", "Shape23", 15550, -1},   {"Section1", "Text1", 15550, -1},
    {"Section4", "Shape2", -1, 15850},    {"Section4", "kl1", 11338, -1},
    {"Section4", "kl2", 11338, -1},       {"Section4", "kl3", 11338, -1},
    {"Section4", "kl4", 11338, -1},
};

void applyOrientation(report::ReportLayout& layout, bool landscape) {
    if (landscape) {
        layout.setOrientation(report::LandscapeCode);
        layout.setWidth(report::LandscapeWindowWidth);
        for (const Move& m : LandscapeMoves) {
            report::Element& e = layout.control(QLatin1String(m.section), QLatin1String(m.element));
            if (m.left >= 0) e.setLeft(m.left);
            if (m.width >= 0) e.setWidth(m.width);
        }
        return;
    }
    // Portrait: every element the landscape branch moves goes back to its
    // stored place, so a portrait sheet after a landscape one is not cut.
    layout.setOrientation(report::PortraitCode);
    layout.setWidth(report::storedLayout(MarksSheetLayout).Width());
    // Each section's elements together: the section is looked up once; the
    // lists are made once (a batch lays out hundreds of sheets).
    static const auto groups = [] {
        std::vector<std::pair<QString, QStringList>> g;
        for (const Move& m : LandscapeMoves) {
            if (g.empty() || g.back().first != QLatin1String(m.section)) g.push_back({QLatin1String(m.section), {}});
            g.back().second << QLatin1String(m.element);
        }
        return g;
    }();
    for (const auto& [section, names] : groups) report::restoreElements(layout, section, names, report::RestoreGeometry);
}

// The elements of a column group, by name: its two heading boxes and their
// labels (upper and lower) and the detail cell under them.
enum ColumnPart { UpBox, UpLabel, DownBox, DownLabel, Cell, ColumnParts };

// The name of a part of column group k (from 1), made once: a batch lays
// out hundreds of sheets.
const QString& columnElement(ColumnPart part, int k) {
    static const auto names = [] {
        std::array<std::array<QString, MarksColumnGroups + 1>, ColumnParts> n;
        const char* const prefixes[ColumnParts] = {"sh_up_", "La_up_", "sh_dwn_", "La_dwn_", "s1_sh_"};
        for (int p = 0; p < ColumnParts; ++p)
            for (int k = 1; k <= MarksColumnGroups; ++k) n[p][k] = QLatin1String(prefixes[p]) + QString::number(k);
        return n;
    }();
    return names[part][k];
}

void applyColumns(report::ReportLayout& layout, const MarksColumnPlan& plan) {
    const report::Section& head = layout.Sections(QStringLiteral("Section2"));
    const report::Section& detail = layout.Sections(QStringLiteral("Section1"));
    // Every column group shown for a column of the plan, the rest hidden.
    for (int k = 1; k <= MarksColumnGroups; ++k) {
        report::Element& upBox = head.Controls(columnElement(UpBox, k));
        report::Element& upLabel = head.Controls(columnElement(UpLabel, k));
        report::Element& downBox = head.Controls(columnElement(DownBox, k));
        report::Element& downLabel = head.Controls(columnElement(DownLabel, k));
        report::Element& cell = detail.Controls(columnElement(Cell, k));
        const bool shown = k <= plan.columns.size();
        for (report::Element* e : {&upBox, &upLabel, &downBox, &downLabel, &cell}) e->setVisible(shown);
        if (!shown) continue;
        const MarksColumn& c = plan.columns[k - 1];
        for (report::Element* e : {&upBox, &upLabel}) {
            e->setTop(0);
            e->setLeft(c.left);
            e->setWidth(c.width);
        }
        for (report::Element* e : {&downBox, &downLabel}) {
            e->setTop(340);
            e->setLeft(c.left);
            e->setWidth(c.width);
        }
        upLabel.setCaption(c.title);
        downLabel.setCaption(c.lower);
        cell.setLeft(c.left);
        cell.setWidth(c.width);
        cell.setTop(0);
        cell.setHeight(255);
    }
    // A plan of more columns than the sheet has groups fails on the first
    // group it lacks.
    if (plan.columns.size() > MarksColumnGroups)
        head.Controls(QLatin1String("sh_up_") + QString::number(MarksColumnGroups + 1));
}

// The sheet as a failure's log line names it.
QString logName(const MarksSheetRequest& request) {
    if (!request.logName.isEmpty()) return request.logName;
    return QStringLiteral("marks sheet of %1 [ %2 ]").arg(request.section, request.course);
}

void showFailure(const MarksSheetRequest& request, const QString& reason, const QString& logged = QString(),
                 const QString& lead = QStringLiteral("تعذر إعداد كشف الدرجات")) {
    log::failure(lcPrinting(), logName(request), logged.isEmpty() ? reason : logged);
    ShowMessage(Title, lead + CrLf + reason, 1, 1);
}

} // namespace

namespace {

QString asciiLower(QString text) {
    for (QChar& c : text)
        if (c.unicode() < 128) c = c.toLower();
    return text;
}

} // namespace

QString marksSheetTeacher(const QString& course, const QString& section) {
    db::Connection* kept = data::mainShell() ? data::mainShell()->mainConnection() : nullptr;
    if (kept && kept->isOpen()) {
        const db::Recordset& rows = sectionTeachers(*kept, section);
        const QString wanted = asciiLower(course);
        // The columns found once for all the rows.
        const int courseColumn = rows.fieldIndex(QStringLiteral("d6"));
        const int nameColumn = rows.fieldIndex(QStringLiteral("d1"));
        for (int i = 0; i < rows.recordCount(); ++i) {
            const QVariant stored = rows.valueAt(i, courseColumn);
            if (!stored.isNull() && asciiLower(stored.toString()).contains(wanted))
                return rows.valueAt(i, nameColumn).toString();
        }
        return TeacherPlaceholder;
    }
    QString pattern = course;
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // Without the main window: a connection of its own.
    db::Connection connection;
    connection.Open(data::connectionText(QStringLiteral("MyDatabase.mdb"), false) + QStringLiteral(";Mode=Read"));
    const db::Recordset rows =
        connection.query(TeacherSql, {QLatin1Char('%') + pattern + QLatin1Char('%'), section});
    if (rows.recordCount() == 0) return TeacherPlaceholder;
    return rows.valueAt(0, 1).toString();
}

MarksSheetOutcome layOutMarksSheet(const MarksSheetRequest& request) {
    MarksSheetOutcome out;
    out.subjectKey = SubjectKey(request.course, request.subjectToPrint);
    const bool landscape = request.orientation != 1;
    QString teacher;
    report::ReportLayout* layout = nullptr;
    try {
        if (request.scheme) {
            out.scheme = *request.scheme;
        } else if (!findMarksScheme(out.subjectKey, out.scheme)) {
            out.result = MarksSheetResult::NoScheme;
            // Logged as a batch logs a course without a scheme.
            log::failure(lcPrinting(), logName(request), QStringLiteral("لا توجد بيانات للمادة ") + out.subjectKey);
            ShowMessage(Title, NoSchemeText + CrLf + out.subjectKey + CrLf + schemesKeptLine(), 1, 0);
            return out;
        }
        teacher = marksSheetTeacher(request.course, request.section);
        layout = &report::layout(MarksSheetLayout);
        // The stored copy the portrait branch puts back from, read here so
        // that a layout that cannot be loaded fails before anything changes.
        report::storedLayout(MarksSheetLayout);
    } catch (const db::DbError& e) {
        showFailure(request, e.message());
        return out;
    } catch (const report::ReportError& e) {
        showFailure(request, e.message());
        return out;
    }

    data::CurrentTeacherName = teacher;
    out.plan = planMarksColumns(out.scheme.components, request.semesterEnd, landscape);
    try {
        ReportHeaderArgs header;
        header.yearLine = yearLine(YearLine::YearDashSemester);
        header.classCaption = request.section;
        header.teacherLabel = QStringLiteral("teacher");
        header.teacherText = teacher;
        header.logoElement = QStringLiteral("logo");
        FillReportHeader(*layout, header);
        layout->control(QStringLiteral("Section4"), QStringLiteral("subject")).setCaption(request.course);
        applyOrientation(*layout, landscape);
        applyColumns(*layout, out.plan);
        report::Element& percent = layout->control(QStringLiteral("Section5"), QStringLiteral("percent"));
        if (request.semesterEnd) {
            // The semester-end sheet has no grade bands: the legend of an
            // earlier period sheet must not stay on it.
            percent.setVisible(false);
        } else {
            percent.setCaption(gradeLegend(out.plan.total));
            percent.setVisible(true);
        }
        layout->Sections(QStringLiteral("Section2")).setHeight(700);
        layout->setDocumentTitle(MarksSheetTitle, request.section + QStringLiteral(" - ") + request.course);
        bindClassRoster(*layout);
    } catch (const report::ReportError& e) {
        showFailure(request, e.message());
        return out;
    }
    out.result = MarksSheetResult::Ready;
    return out;
}

MarksSheetOutcome prepareMarksSheet(const MarksSheetRequest& request) {
    MarksSheetOutcome out = layOutMarksSheet(request);
    if (out.result != MarksSheetResult::Ready) return out;
    try {
        produce(report::layout(MarksSheetLayout), outputFromChoice(request.showOrPrint));
    } catch (const report::ReportError& e) {
        // The sheet was laid out: what failed is its print (a printer, or
        // the PDF written instead).
        showFailure(request, e.message(), log::logReasonOf(e),
                    e.kind() == report::ReportErrorKind::Output ? QStringLiteral("تعذرت طباعة كشف الدرجات")
                                                                : QStringLiteral("تعذر إعداد كشف الدرجات"));
        out.result = MarksSheetResult::Failed;
    }
    return out;
}

} // namespace velmora::printing
