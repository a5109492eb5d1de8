// The register's printed summaries: the list, the notice, the class totals and
// the monthly grid, their rows and texts, their layouts as they print, and
// the query panel's commands that preview them.
#include "RegisterFixture.h"
#include "support/Pictures.h"
#include "support/PreviewShows.h"

#include "register/RegisterSummaries.h"

#include "data/SchoolData.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/HoverLabel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::reg;

namespace {

const QString Ahmad = QStringLiteral("أحمد علي");
const QString Badr = QStringLiteral("بدر سالم");
const QString Turki = QStringLiteral("تركي فهد");
const QString Thamer = QStringLiteral("ثامر ناصر");

class Summaries : public RegisterFixture {
protected:
    RegisterStore store;

    void add(RegisterTable table, const QString& date, const QString& record, const QString& name, QVariant hours,
             QVariant minutes, const QString& excused, QVariant note = {}, QVariant code = {}) {
        RegisterEntry e = RegisterEntry::forDate(date, QStringLiteral("الأحد"));
        e.d0 = record;
        e.d1 = name;
        e.d7 = minutes;
        e.d8 = hours;
        e.d9 = note;
        e.d10 = excused;
        e.d13 = code;
        store.insert(table, e);
    }
    void late(const QString& date, const QString& record, const QString& name, int hours, int minutes,
              const QString& excused, const QString& code = MorningLateness) {
        add(RegisterTable::Behaviour, date, record, name, QString::number(hours), QString::number(minutes), excused,
            QVariant(), code);
    }
    static QStringList column(const db::RowData& rows, const QString& field) {
        QStringList out;
        for (int r = 0; r < rows.recordCount(); ++r) out << rows.valueAt(r, field).toString();
        return out;
    }
};

// Every non-empty text an element printed, on every page.
QStringList printed(const report::ReportDocument& doc, const QString& element) {
    report::RecordingPainter rec;
    report::paintDocument(doc, rec);
    QStringList out;
    for (const report::TextRun& t : rec.texts())
        if (t.element.compare(element, Qt::CaseInsensitive) == 0 && !t.text.isEmpty()) out << t.text;
    return out;
}

void setSchool() {
    data::SchoolData& s = data::schoolData();
    s.setField("kl3", "الإدارة العامة للتعليم بمنطقة الرياض");
    s.setField("kl4", "ثانوية الملك عبدالعزيز");
    s.setField("kl6", "مدير المدرسة");
    s.setField("kl7", "سعد بن محمد");
}

// ---------------------------------------------------------------- list

TEST_F(Summaries, ListScopesAndExcusesGiveTheirRowsInTheirOrder) {
    late("1446/05/04", "1002", Badr, 0, 15, "0");
    add(RegisterTable::Behaviour, "1446/05/04", "1001", Ahmad, "1", "5", "1", QStringLiteral("موعد طبي"), MorningLateness);
    late("1446/05/08", "1001", Ahmad, 0, 30, "0");
    late("1445/05/10", "1003", Turki, 0, 10, "0");   // the same month a year before
    late("1446/06/01", "2001", Thamer, 0, 20, "0");

    struct Case {
        ListScope scope;
        ExcuseFilter excuse;
        QString start, end;
        QStringList names;
    } cases[] = {
        {ListScope::Day, ExcuseFilter::All, "1446/05/04", EndPrompt, {Ahmad, Badr}},   // by name
        {ListScope::Day, ExcuseFilter::Unexcused, "1446/05/04", EndPrompt, {Badr}},
        {ListScope::Day, ExcuseFilter::Excused, "1446/05/04", EndPrompt, {Ahmad}},
        {ListScope::Month, ExcuseFilter::All, "1446/05/20", EndPrompt, {Badr, Ahmad, Ahmad}},   // by date
        {ListScope::Month, ExcuseFilter::Unexcused, "1446/05/01", EndPrompt, {Badr, Ahmad}},
        {ListScope::Month, ExcuseFilter::All, "1445/05/01", EndPrompt, {Turki}},
        {ListScope::Period, ExcuseFilter::All, "1446/05/05", "1446/06/01", {Ahmad, Thamer}},
        {ListScope::Period, ExcuseFilter::Excused, "1446/05/05", "1446/06/01", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString() + " scope " + std::to_string(int(c.scope)) + " excuse " +
                     std::to_string(int(c.excuse)));
        const ListSummary list = buildList(store, {RegisterTable::Behaviour, c.excuse, c.scope, c.start, c.end});
        EXPECT_EQ(column(*list.rows, "d1"), c.names);
    }

    // One row as it prints: serial, date parts as numbers, the date, the time, the mark.
    const ListSummary day = buildList(store, {RegisterTable::Behaviour, ExcuseFilter::All, ListScope::Day, "1446/05/04", EndPrompt});
    const db::RowData& r = *day.rows;
    EXPECT_EQ(r.fieldNames().mid(0, 12).join(","), "se,d0,d1,d2,d3,d4,d5,d6,d7,d8,d9,d10");
    EXPECT_EQ(column(r, "d0"), QStringList({"1", "2"}));
    EXPECT_EQ(column(r, "d4"), QStringList({"5", "5"}));
    EXPECT_EQ(column(r, "d5"), QStringList({"4", "4"}));
    EXPECT_EQ(column(r, "dt"), QStringList({"1446/05/04", "1446/05/04"}));
    EXPECT_EQ(column(r, "hm"), QStringList({"1:05", "0:15"}));
    EXPECT_EQ(column(r, "d9"), QStringList({"موعد طبي", ""}));
    EXPECT_EQ(column(r, "d10"), QStringList({"", "*"}));

    // An absence has no time.
    add(RegisterTable::Absence, "1446/05/04", "1001", Ahmad, "0", QVariant(), "0");
    const ListSummary absences = buildList(store, {RegisterTable::Absence, ExcuseFilter::All, ListScope::Day, "1446/05/04", EndPrompt});
    EXPECT_EQ(column(*absences.rows, "hm"), QStringList({""}));
    EXPECT_EQ(column(*absences.rows, "d7"), QStringList({""}));
}

TEST_F(Summaries, ListTitlesAndRefusals) {
    data::ReportMonthName = QStringLiteral("قبل");
    struct Case {
        RegisterTable table;
        ExcuseFilter excuse;
        ListScope scope;
        QString start, end, title, excuseLine, endLine;
    } cases[] = {
        {RegisterTable::Behaviour, ExcuseFilter::Unexcused, ListScope::Day, "1446/05/04", EndPrompt,
         " تأخر  يوم 1446/05/04 هـ ", " بدون عذر ", ""},
        {RegisterTable::Absence, ExcuseFilter::Excused, ListScope::Month, "1446/05/04", EndPrompt,
         " غياب  شهر جمادى الاولى", " بعذر ", ""},
        {RegisterTable::Absence, ExcuseFilter::All, ListScope::Period, "1446/05/04", "1446/05/09",
         " غياب من 1446/05/04", " الجميع ", "1446/05/09"},
    };
    for (const Case& c : cases) {
        const ListSummary s = buildList(store, {c.table, c.excuse, c.scope, c.start, c.end});
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.excuseLine, c.excuseLine);
        EXPECT_EQ(s.endLine, c.endLine);
    }
    EXPECT_EQ(data::ReportMonthName, "جمادى الاولى");

    EXPECT_EQ(listRefusal({RegisterTable::Absence, ExcuseFilter::All, ListScope::Day, StartPrompt, EndPrompt}),
              "  فضلا حدد التاريخ  ");
    EXPECT_EQ(listRefusal({RegisterTable::Absence, ExcuseFilter::All, ListScope::Period, "1446/05/04", EndPrompt}),
              "  فضلا حدد نهاية الفترة  ");
    EXPECT_EQ(listRefusal({RegisterTable::Absence, ExcuseFilter::All, ListScope::Month, "1446/05/04", EndPrompt}), "");
}

TEST_F(Summaries, ListPrintsNamesWithoutTheNoticeLinesAndTheNoticeAfterItDoesNot) {
    setSchool();
    report::ReportLayout& l = report::layout("Abcentees");
    // Nothing found: the header and footer print all the same.
    prepareList(l, buildList(store, {RegisterTable::Absence, ExcuseFilter::All, ListScope::Day, "1446/05/04", EndPrompt}));
    report::ReportDocument doc = l.snapshot();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(printed(doc, "Class"), QStringList({" غياب  يوم 1446/05/04 هـ "}));
    EXPECT_EQ(printed(doc, "kl4"), QStringList({"ثانوية الملك عبدالعزيز"}));
    EXPECT_EQ(printed(doc, "Headmaster"), QStringList({"سعد بن محمد"}));
    EXPECT_EQ(printed(doc, "ListHead1"), QStringList({"الاسم"}));
    for (const char* gone : {"Label2", "StudentName", "Label4", "Label7", "Text5"}) EXPECT_TRUE(printed(doc, gone).isEmpty()) << gone;

    late("1446/05/04", "1002", Badr, 0, 15, "0");
    prepareList(l, buildList(store, {RegisterTable::Behaviour, ExcuseFilter::All, ListScope::Day, "1446/05/04", EndPrompt}));
    doc = l.snapshot();
    EXPECT_EQ(printed(doc, "ListName"), QStringList({Badr}));
    EXPECT_EQ(printed(doc, "ListTime"), QStringList({"0:15"}));
    EXPECT_EQ(printed(doc, "ListMark"), QStringList({"*"}));

    // The notice on the same layout: its own lines back, the list's texts gone.
    prepareNotice(l, buildNotice(store, {RegisterTable::Behaviour, ExcuseFilter::All, StartPrompt, EndPrompt, "1002", Badr}));
    doc = l.snapshot();
    EXPECT_EQ(printed(doc, "StudentName"), QStringList({Badr}));
    EXPECT_EQ(printed(doc, "Label2"), QStringList({"إشعار بالمخالفات السلوكية"}));
    EXPECT_EQ(printed(doc, "Class"), QStringList({"الصف:"}));
    EXPECT_EQ(printed(doc, "Text5"), QStringList({"التأخر الصباحي"}));
    EXPECT_EQ(printed(doc, "Text2"), QStringList({"04"}));
    EXPECT_TRUE(printed(doc, "ListName").isEmpty());
    EXPECT_TRUE(printed(doc, "ListHead1").isEmpty());
}

// ---------------------------------------------------------------- notice

TEST_F(Summaries, NoticeQueriesChooseStudentPeriodExcuseAndOrder) {
    late("1446/05/02", "1001", Ahmad, 0, 5, "0");
    late("1446/05/06", "1001", Ahmad, 0, 6, "1");
    late("1446/05/09", "1001", Ahmad, 0, 9, "0");
    late("1446/05/07", "1002", Badr, 0, 7, "0");
    struct Case {
        ExcuseFilter excuse;
        QString start, end;
        QStringList days;
    } cases[] = {
        {ExcuseFilter::Unexcused, "1446/05/03", EndPrompt, {"02", "09"}},   // no period: every entry, oldest first
        {ExcuseFilter::Unexcused, "1446/05/01", "1446/05/30", {"09", "02"}}, // period with an excuse: newest first
        {ExcuseFilter::Excused, "1446/05/01", "1446/05/30", {"06"}},
        {ExcuseFilter::All, StartPrompt, EndPrompt, {"02", "06", "09"}},
        {ExcuseFilter::All, "1446/05/03", "1446/05/30", {"06", "09"}},        // "all" with a period: oldest first
        {ExcuseFilter::Unexcused, StartPrompt, "1446/05/05", {"02"}},         // from key 0 to the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString() + " .. " + c.end.toStdString());
        const NoticeSummary n = buildNotice(store, {RegisterTable::Behaviour, c.excuse, c.start, c.end, "1001", Ahmad});
        EXPECT_EQ(column(*n.rows, "d5"), c.days);
    }
    const NoticeSummary n = buildNotice(store, {RegisterTable::Behaviour, ExcuseFilter::All, StartPrompt, "1446/05/30", "1001", Ahmad});
    EXPECT_EQ(n.title, "إشعار بالمخالفات السلوكية في الفترة من" + StartPrompt + " إلى 1446/05/30");
    EXPECT_EQ(n.rows->fieldNames().join(","), "se,d0,d1,d2,d3,d4,d5,d6,d7,d8,d9,d10,d11");
    EXPECT_EQ(column(*n.rows, "d10"), QStringList({"*", "", "*"}));
    EXPECT_EQ(column(*n.rows, "d0"), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(buildNotice(store, {RegisterTable::Behaviour, ExcuseFilter::All, StartPrompt, EndPrompt, "9999", "x"}).rows->recordCount() == 0);
}

TEST_F(Summaries, NoticeTextOfEachEntry) {
    struct Case {
        RegisterTable table;
        QVariant code;
        QString excused;
        QVariant excuse;
        QString text;
    } cases[] = {
        {RegisterTable::Behaviour, MorningLateness, "0", {}, "التأخر الصباحي"},
        {RegisterTable::Behaviour, QStringLiteral("3:نوم في الفصل:مكرر"), "0", {}, "نوم في الفصل"},
        {RegisterTable::Behaviour, QStringLiteral("5"), "0", {}, "تأخر"},
        {RegisterTable::Behaviour, QVariant(), "0", {}, ""},
        {RegisterTable::Absence, QVariant(), "0", {}, "غياب"},
        {RegisterTable::Absence, QVariant(), "1", QStringLiteral("مرض"), "غياب: مرض"},
        {RegisterTable::Absence, QVariant(), "1", QVariant(), "غياب"},
    };
    for (const Case& c : cases) EXPECT_EQ(noticeText(c.table, c.code, c.excused, c.excuse), c.text);

    // From the store: an absence, whatever S1 holds, reads as one.
    add(RegisterTable::Absence, "1446/05/02", "1001", Ahmad, "0", QVariant(), "1", QStringLiteral("مرض"), QStringLiteral("2:مرض"));
    add(RegisterTable::Absence, "1446/05/03", "1001", Ahmad, "0", QVariant(), "0");
    const NoticeSummary n = buildNotice(store, {RegisterTable::Absence, ExcuseFilter::All, StartPrompt, EndPrompt, "1001", Ahmad});
    EXPECT_EQ(column(*n.rows, "d9"), QStringList({"غياب: مرض", "غياب"}));
}

// ---------------------------------------------------------------- totals

TEST_F(Summaries, TotalsAsHoursAndMinutesWithDays) {
    struct Time {
        qint64 minutes;
        QString text, days;
    } times[] = {
        {125, "2:05", ""}, {60, "1:00", ""}, {0, "0:00", ""}, {7 * 60 + 59, "7:59", ""},
        {8 * 60, "8:00", "عدد أيام التأخر بدون عذر: [ 1 ] "}, {13 * 60 + 59, "13:59", "عدد أيام التأخر بدون عذر: [ 1 ] "},
        {14 * 60, "14:00", "عدد أيام التأخر بدون عذر: [ 2 ] "}, {100 * 60 + 7, "100:07", "عدد أيام التأخر بدون عذر: [ 14 ] "},
    };
    for (const Time& t : times) {
        EXPECT_EQ(hoursMinutes(t.minutes), t.text);
        EXPECT_EQ(unexcusedDaysText(t.minutes), t.days);
    }

    late("1446/05/02", "1001", Ahmad, 1, 5, "1");           // only excused
    late("1446/05/01", "1001", Ahmad, 0, 60, "1");
    late("1446/05/02", "1002", Badr, 5, 0, "0");             // only unexcused, 8 hours in all
    late("1446/05/03", "1002", Badr, 3, 0, "0", QStringLiteral("4:هروب"));
    late("1446/05/04", "2001", Thamer, 0, 0, "0", QStringLiteral("7:إزعاج"));   // a 0:0 behaviour entry
    const TotalsSummary t = buildTotals(store, {"1001", "1003", "1002", "2001"});   // 1003 has none
    EXPECT_EQ(t.title, " احصائية عامة  بالتأخر ");
    EXPECT_EQ(t.rows->fieldCount(), 31);
    EXPECT_EQ(column(*t.rows, "d0"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(*t.rows, "d1"), QStringList({Ahmad, Badr, Thamer}));
    EXPECT_EQ(column(*t.rows, "d2"), QStringList({"2:05", "", ""}));
    EXPECT_EQ(column(*t.rows, "d3"), QStringList({"", "8:00", "0:00"}));
    EXPECT_EQ(column(*t.rows, "d4"), QStringList({"", "عدد أيام التأخر بدون عذر: [ 1 ] ", ""}));
    EXPECT_EQ(buildTotals(store, {}).rows->recordCount(), 0);
}

// ---------------------------------------------------------------- grid

TEST_F(Summaries, GridColumnsOfEachMonthShape) {
    struct Case {
        int first, length, count;
        GridColumn firstColumn, lastColumn;
    } cases[] = {
        {4, 30, 21, {1, 4}, {29, 4}},   // Thursday the 1st, then Sunday the 4th
        {4, 29, 21, {1, 4}, {29, 4}},
        {6, 29, 20, {2, 0}, {27, 4}},   // Saturday: Sunday the 2nd
        {6, 30, 21, {2, 0}, {30, 0}},
        {5, 30, 20, {3, 0}, {28, 4}},   // Friday: Sunday the 3rd
        {5, 29, 20, {3, 0}, {28, 4}},
        {0, 29, 21, {1, 0}, {29, 0}},
        {3, 30, 22, {1, 3}, {30, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.length));
        const QVector<GridColumn> cols = schoolDayColumns(c.first, c.length);
        ASSERT_EQ(cols.size(), c.count);
        EXPECT_EQ(cols.first().day, c.firstColumn.day);
        EXPECT_EQ(cols.first().weekday, c.firstColumn.weekday);
        EXPECT_EQ(cols.last().day, c.lastColumn.day);
        EXPECT_EQ(cols.last().weekday, c.lastColumn.weekday);
    }
    // The month of a date from the Hijri table: 30 Rabi' al-Awwal 1445 is a Sunday.
    const std::optional<MonthShape> shape = monthShapeOf("1445/03/10");
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->firstWeekday, 6);
    EXPECT_EQ(shape->length, 30);
    EXPECT_FALSE(monthShapeOf(StartPrompt).has_value());
    EXPECT_FALSE(monthShapeOf("1445/13/01").has_value());
}

TEST_F(Summaries, GridCellsTotalsAndColumnsOnTheLayout) {
    // A cell's time is hours and two-digit minutes, as the totals beside it.
    const struct {
        QString hours, minutes;
        bool excused;
        QString text;
    } cells[] = {
        {"0", "15", false, "[ 0:15 ]"}, {"0", "15", true, "0:15"}, {"1", "5", true, "1:05"},
        {"01", "05", false, "[ 1:05 ]"}, {"0", "75", true, "1:15"}, {"", "5", true, ":5"},   // not a number: as stored
    };
    for (const auto& c : cells) EXPECT_EQ(gridCell(c.hours, c.minutes, c.excused), c.text) << c.text.toStdString();

    // Rabi' al-Awwal 1445: Saturday the 1st, Sunday the 2nd, Friday the 7th.
    late("1445/03/02", "1001", Ahmad, 0, 15, "0");
    late("1445/03/03", "1001", Ahmad, 1, 5, "1");
    late("1445/03/03", "1001", Ahmad, 0, 25, "0");              // later the same day: its cell
    late("1445/03/07", "1001", Ahmad, 0, 50, "0");              // a Friday: no cell, counted
    late("1445/03/04", "1001", Ahmad, 2, 0, "0", QStringLiteral("4:هروب"));   // not morning lateness
    late("1445/04/02", "1001", Ahmad, 0, 40, "0");              // another month
    add(RegisterTable::Absence, "1445/03/05", "1001", Ahmad, "0", QVariant(), "0");
    late("1445/03/05", "1002", Badr, 0, 60, "1");
    late("1445/03/06", "1002", Badr, 0, 5, "1");

    const MonthShape shape = *monthShapeOf("1445/03/20");
    const GridSummary g = buildGrid(store, {"1445/03/20", {"1001", "1002", "1003"}, {"a", "b", Turki}, "رياضيات 1 - الشعبة 101"}, shape);
    const db::RowData& r = *g.rows;
    ASSERT_EQ(r.recordCount(), 3);
    EXPECT_EQ(r.fieldCount(), 26);
    EXPECT_EQ(column(r, "d1"), QStringList({Ahmad, Badr, Turki}));   // a student without entries: the listed name
    EXPECT_EQ(column(r, "d0"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(r, "d2"), QStringList({"[ 0:15 ]", "", ""}));
    EXPECT_EQ(column(r, "d3"), QStringList({"[ 0:25 ]", "", ""}));
    EXPECT_EQ(column(r, "d4"), QStringList({"", "", ""}));      // the 4th: another code only
    EXPECT_EQ(column(r, "d5"), QStringList({"", "1:00", ""}));
    EXPECT_EQ(column(r, "d6"), QStringList({"", "0:05", ""}));
    EXPECT_EQ(column(r, "d24"), QStringList({"1:05", "1:05", ""}));
    EXPECT_EQ(column(r, "d25"), QStringList({"1:30", "", ""}));
    EXPECT_EQ(g.title, " احصائية عامة  بالتأخر  لشهر ");
    EXPECT_EQ(g.monthLine, "ربيع الاول ( 3 )");
    EXPECT_EQ(data::ReportMonthName, "ربيع الاول");

    setSchool();
    report::ReportLayout& l = report::layout("AbcentLand");
    prepareGrid(l, g);
    const report::Section& head = l.Sections("Section2");
    const report::Section& detail = l.Sections("Section1");
    EXPECT_EQ(l.Orientation(), report::LandscapeCode);
    EXPECT_EQ(l.Width(), report::LandscapeWindowWidth);
    EXPECT_EQ(head.Controls("D1").Caption(), "أحد");
    EXPECT_EQ(head.Controls("T1").Caption(), "3/2");
    EXPECT_EQ(head.Controls("D5").Caption(), "خميس");
    EXPECT_EQ(head.Controls("T21").Caption(), "3/30");
    EXPECT_EQ(head.Controls("D22").Caption(), "-");
    for (int n = 1; n <= 22; ++n) {
        const bool sunday = n <= 21 && g.columns[n - 1].weekday == 0;
        EXPECT_EQ(head.Controls(QStringLiteral("Shape%1").arg(n)).BackColor() == report::shadedColor(), sunday) << n;
        EXPECT_EQ(detail.Controls(QStringLiteral("C%1").arg(n)).BackColor() == report::shadedColor(), sunday) << n;
    }
    const report::ReportDocument doc = l.snapshot();
    EXPECT_EQ(printed(doc, "Cell1"), QStringList({"[ 0:15 ]"}));
    EXPECT_EQ(printed(doc, "Label1"), QStringList({"الزمن داخل القوسين [] بدون عذر"}));
    EXPECT_EQ(printed(doc, "Label2"), QStringList({"رياضيات 1 - الشعبة 101"}));
    EXPECT_EQ(printed(doc, "class"), QStringList({"ربيع الاول ( 3 )"}));

    // A shorter month after it: its own columns only, the rest as stored.
    const MonthShape thursday{1445, 3, 4, 29};
    prepareGrid(l, buildGrid(store, {"1445/03/01", {}, {}, {}}, thursday));
    EXPECT_EQ(head.Controls("D1").Caption(), "خميس");
    EXPECT_EQ(head.Controls("D21").Caption(), "خميس");
    EXPECT_EQ(head.Controls("D22").Caption(), "-");
    EXPECT_NE(head.Controls("Shape1").BackColor(), report::shadedColor());
    EXPECT_EQ(head.Controls("Shape2").BackColor(), report::shadedColor());
    const MonthShape friday{1445, 3, 5, 30};
    prepareGrid(l, buildGrid(store, {"1445/03/01", {}, {}, {}}, friday));
    EXPECT_EQ(head.Controls("D20").Caption(), "خميس");
    EXPECT_EQ(head.Controls("D21").Caption(), "-");
    EXPECT_EQ(head.Controls("T21").Caption(), "");
    EXPECT_EQ(l.snapshot().pageCount(), 1);   // no rows: the headers alone
}

// ---------------------------------------------------------------- window

class SummaryCommands : public Summaries {
protected:
    StudentsSelect* open() {
        seedClasses();
        fillMainSelector();
        calendar();
        shell->window.show();
        StudentsSelect::openFromPrintMenu();
        StudentsSelect* w = StudentsSelect::existing();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static bool previewShown(const char* name) {
        report::ReportLayout& l = report::layout(QString::fromLatin1(name));
        return l.preview() && l.preview()->isVisible();
    }
};

TEST_F(SummaryCommands, ListAndTotalsSayWhatIsMissingThenPreview) {
    StudentsSelect* w = open();
    late("1446/05/04", "1002", Badr, 0, 15, "0");
    w->MainSelect_Click(2);
    w->Kind[0]->setChecked(true);
    w->Command7->click();
    w->Command3->click();
    EXPECT_EQ(texts(), QStringList({"  فضلا حدد التاريخ  ", "  فضلا حدد التاريخ  "}));
    EXPECT_EQ(shown[0].title, "التاريخ");
    EXPECT_TRUE(w->Kind[0]->isChecked());   // the totals changed nothing
    w->Label5->setText("1446/05/04");
    w->Period[3]->setChecked(true);
    w->Command7->click();
    EXPECT_EQ(texts().last(), "  فضلا حدد نهاية الفترة  ");
    EXPECT_FALSE(previewShown("Abcentees"));

    w->Period[0]->setChecked(true);
    w->Kind[1]->setChecked(true);
    w->Excuse[2]->setChecked(true);
    w->Command7->click();
    ASSERT_TRUE(previewShown("Abcentees"));
    EXPECT_EQ(printed(report::layout("Abcentees").preview()->document(), "ListName"), QStringList({Badr}));
    EXPECT_TRUE(report::layout("Abcentees").preview()->document().title.startsWith("قائمة")); // its file's name

    w->Kind[0]->setChecked(true);
    w->Command3->click();
    EXPECT_TRUE(w->Kind[1]->isChecked());
    ASSERT_TRUE(previewShown("AbcenteesAll"));
    EXPECT_EQ(printed(report::layout("AbcenteesAll").preview()->document(), "Text7"), QStringList({Badr}));
    EXPECT_TRUE(report::layout("AbcenteesAll").preview()->document().title.startsWith("إحصائية"));
    EXPECT_EQ(shown.size(), 3);
}

TEST_F(SummaryCommands, NoticeModeThenAClickPrintsThatStudentsNotice) {
    StudentsSelect* w = open();
    late("1446/05/04", "1002", Badr, 0, 15, "0");
    w->MainSelect_Click(2);
    w->Excuse[2]->setChecked(true);
    w->Check3->click();
    EXPECT_TRUE(w->PicFind->isHidden());
    EXPECT_TRUE(w->PicNew->isVisible());
    EXPECT_TRUE(w->Picture3->isHidden());
    ASSERT_EQ(w->SelectList->item(1)->text(), Badr);
    w->SelectList->setCurrentRow(1);
    w->SelectList_Click();
    EXPECT_FALSE(w->Check3->isChecked());
    EXPECT_TRUE(w->PicFind->isVisible());
    EXPECT_TRUE(w->PicNew->isHidden());
    EXPECT_TRUE(w->SelectList->selectedItems().isEmpty());
    ASSERT_TRUE(previewShown("Abcentees"));
    const report::ReportDocument& doc = report::layout("Abcentees").preview()->document();
    EXPECT_EQ(printed(doc, "StudentName"), QStringList({Badr}));
    EXPECT_EQ(printed(doc, "Text5"), QStringList({"التأخر الصباحي"}));
    EXPECT_EQ(doc.title, "إشعار - " + Badr); // its file is named after the student

    // Outside notice mode a click only selects; the notice command does nothing.
    report::resetLayouts();
    w->SelectList->setCurrentRow(0);
    w->SelectList_Click();
    w->Command8->click();
    EXPECT_FALSE(previewShown("Abcentees"));

    // A notice that cannot be read whole is not shown.
    RegisterStore().connection().Execute("DROP TABLE S2");
    w->Check3->click();
    w->SelectList->setCurrentRow(1);
    w->SelectList_Click();
    EXPECT_FALSE(previewShown("Abcentees"));
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_TRUE(texts().last().startsWith("تعذر إعداد الإشعار، ولم يعرض"));
}

TEST_F(SummaryCommands, GridAsksForADateThroughTheCalendarThenPreviews) {
    StudentsSelect* w = open();
    w->MainSelect_Click(2);
    data::BatchPrintConfirmed = true;
    answer = ui::Answer::Cancel;
    w->Command10->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "تنبيه");
    EXPECT_EQ(shown[0].text, " فضلا حدد التاريخ ");
    EXPECT_EQ(shown[0].buttons, 1);
    EXPECT_EQ(w->pendingPick(), calendar::RegisterField::Label5);
    EXPECT_TRUE(calendar::CalendarForAttendance);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(calendarWindow->isVisible());
    EXPECT_EQ(calendarWindow->MyNote->text(), "حدد اليوم");
    EXPECT_FALSE(previewShown("AbcentLand"));

    pickSunday();   // 30 Rabi' al-Awwal 1445 into Label5
    EXPECT_TRUE(w->isEnabled());
    ASSERT_EQ(w->Label5->text(), "1445/03/30");
    late("1445/03/02", "1002", Badr, 0, 15, "0");
    ui::MsgAnswerOk = true;
    w->Command10->click();
    ASSERT_TRUE(previewShown("AbcentLand"));
    const report::ReportDocument& doc = report::layout("AbcentLand").preview()->document();
    EXPECT_EQ(doc.orientation, report::LandscapeCode);
    EXPECT_EQ(printed(doc, "Text2"), QStringList({Ahmad, Badr, Turki}));
    EXPECT_EQ(printed(doc, "Cell1"), QStringList({"[ 0:15 ]"}));
    EXPECT_EQ(printed(doc, "Label2"), QStringList({Math + " - " + Sec1}));
    EXPECT_EQ(doc.title, "نموذج التأخر - ربيع الاول 1445 - " + Math + " - " + Sec1); // its file's name
    EXPECT_FALSE(data::BatchPrintConfirmed);
    EXPECT_FALSE(ui::MsgAnswerOk);
}

// Files are named for what they hold. The day, month and period lists cover
// every class (here the one entry is of the other section), so they are
// named by kind, excuse and dates, without the class the entry panel shows;
// the totals and the grid name the class they list, the grid its month too.
// A class the panel failed to load lends no name. The names as the files
// get them.
TEST_F(SummaryCommands, FilesAreNamedForWhatTheyHold) {
    StudentsSelect* w = open();
    late("1446/05/04", "2001", Thamer, 0, 15, "0");
    add(RegisterTable::Absence, "1446/05/04", "2001", Thamer, QVariant(), QVariant(), "0");
    w->MainSelect_Click(2);
    w->Label5->setText("1446/05/04");
    w->Label6->setText("1446/05/30");
    ui::MsgAnswerOk = true;
    const QString listed = Math + " - " + Sec1;
    ASSERT_EQ(w->listedClassName(), listed);
    auto list = [&](int kind, int excuse, int period) {
        return [=] {
            w->Kind[kind]->setChecked(true);
            w->Excuse[excuse]->setChecked(true);
            w->Period[period]->setChecked(true);
            w->Command7->click();
        };
    };
    struct Case { const char* what; std::function<void()> press; const char* layout; QString file; };
    const Case cases[] = {
        {"day list", list(1, 2, 0), "Abcentees", "قائمة التأخر - يوم 1446-05-04.pdf"},
        {"month list", list(0, 0, 2), "Abcentees", "قائمة الغياب بدون عذر - شهر جمادى الاولى 1446.pdf"},
        {"period list", list(1, 0, 3), "Abcentees", "قائمة التأخر بدون عذر - من 1446-05-04 إلى 1446-05-30.pdf"},
        {"totals", [&] { w->Command3->click(); }, "AbcenteesAll", "إحصائية - " + listed + ".pdf"},
        {"grid", [&] { w->Command10->click(); }, "AbcentLand", "نموذج التأخر - جمادى الاولى 1446 - " + listed + ".pdf"},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        report::resetLayouts();
        c.press();
        ASSERT_TRUE(previewShown(c.layout));
        const report::ReportDocument& doc = report::layout(QString::fromLatin1(c.layout)).preview()->document();
        EXPECT_EQ(QFileInfo(report::fallbackPdfPath(doc, folder.path())).fileName(), c.file);
        if (QByteArray(c.layout) == "Abcentees") {
            EXPECT_EQ(printed(doc, "ListName"), QStringList({Thamer}));
        }
    }

    // The panel's class cannot be loaded: the totals keep the class listed.
    conn().Execute("DROP TABLE T1");
    for (int i = 0; i < w->Sho3bah_2->entryCount(); ++i)
        if (w->Sho3bah_2->entry(i) == Arabic) w->Sho3bah_2->setListIndex(i);
    ASSERT_EQ(w->Sho3bah_2->listText(), Arabic);
    report::resetLayouts();
    w->Command3->click();
    ASSERT_TRUE(previewShown("AbcenteesAll"));
    EXPECT_EQ(report::layout("AbcenteesAll").preview()->document().title, "إحصائية - " + listed);
}

TEST_F(SummaryCommands, MonthlyFormCoversTheClassChosenInTheMainWindow) {
    seedClasses();
    fillMainSelector();
    calendar();
    shell->window.show();
    // The main window on the first section's Arabic class.
    for (int i = 0; i < shell->sections->entryCount(); ++i)
        if (shell->sections->entry(i) == Sec1) shell->sections->setListIndex(i);
    for (int i = 0; i < shell->subjects->entryCount(); ++i)
        if (shell->subjects->entry(i) == Arabic) shell->subjects->setListIndex(i);
    ASSERT_EQ(shell->subjects->listText(), Arabic);
    StudentsSelect::openForMonthlyForm();
    StudentsSelect* w = StudentsSelect::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Sho3bah_1->listText(), Sec1);
    EXPECT_EQ(w->Sho3bah_2->listText(), Arabic);
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_EQ(w->List1->item(0)->text(), "1101");
    EXPECT_EQ(w->Command10->text(), "نموذج متابعة الغياب لشهر");
    EXPECT_EQ(w->pendingPick(), calendar::RegisterField::Label5);
}

// ---------------------------------------------------------------- pictures

// The four summaries over a made-up week: every page of its orientation with
// its header and body drawn, and the grid's preview window; kept as PDF and
// PNG pages with VELMORA_PICTURES.
TEST_F(Summaries, PicturesOfAWeek) {
    const QString dir = velmora::test::picturesFolder();
    setSchool();
    const QStringList names = {"عبدالرحمن بن عبدالعزيز القحطاني", "محمد أحمد الشمري", "فهد سليمان العتيبي",
                               "خالد حمد الدوسري", "سلطان صالح الحربي", "يوسف علي الزهراني"};
    QStringList records;
    const QStringList week = {"1446/05/01", "1446/05/02", "1446/05/03", "1446/05/04", "1446/05/05"};
    for (int s = 0; s < names.size(); ++s) {
        records << QString::number(1100 + s);
        for (int d = 0; d < week.size(); ++d) {
            if ((s + d) % 3 == 0) late(week[d], records[s], names[s], d % 2, 5 + 7 * s, (s + d) % 2 ? "1" : "0");
            if ((s + d) % 4 == 1)
                add(RegisterTable::Absence, week[d], records[s], names[s], "0", QVariant(), d % 2 ? "1" : "0",
                    d % 2 ? QVariant(QStringLiteral("مراجعة المستشفى")) : QVariant());
            if ((s * d) % 5 == 2) late(week[d], records[s], names[s], 0, 0, "0", QStringLiteral("3:استخدام الجوال"));
        }
    }
    auto save = [&](report::ReportLayout& l, const QString& name) {
        const report::ReportDocument doc = l.snapshot();
        ASSERT_GT(doc.pageCount(), 0) << name.toStdString();
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            report::writePdf(doc, QDir(dir).filePath(name + ".pdf"));
        }
        const bool landscape = l.Orientation() == report::LandscapeCode;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QImage page = report::renderPageImage(doc, p, 110);
            EXPECT_EQ(page.width() > page.height(), landscape) << name.toStdString();
            test::checkPicture(page, QStringLiteral("%1-%2").arg(name).arg(p + 1), test::PageBands);
        }
    };
    report::ReportLayout& a = report::layout("Abcentees");
    prepareList(a, buildList(store, {RegisterTable::Behaviour, ExcuseFilter::All, ListScope::Period, "1446/05/01", "1446/05/05"}));
    save(a, "list-period");
    prepareList(a, buildList(store, {RegisterTable::Absence, ExcuseFilter::All, ListScope::Month, "1446/05/01", EndPrompt}));
    save(a, "list-month-absence");
    prepareNotice(a, buildNotice(store, {RegisterTable::Behaviour, ExcuseFilter::All, "1446/05/01", "1446/05/05", records[0], names[0]}));
    save(a, "notice");
    report::ReportLayout& t = report::layout("AbcenteesAll");
    prepareTotals(t, buildTotals(store, records));
    save(t, "totals");
    report::ReportLayout& g = report::layout("AbcentLand");
    prepareGrid(g, buildGrid(store, {"1446/05/01", records, names, "رياضيات 1 - الشعبة 101"}, *monthShapeOf("1446/05/01")));
    save(g, "grid");
    // The preview window a person sees, at the width the grid gives it.
    g.Show();
    QCoreApplication::processEvents();
    ASSERT_NE(g.preview(), nullptr);
    test::checkWindow(g.preview(), "grid-preview", test::previewShows(g.preview()));
}

} // namespace
