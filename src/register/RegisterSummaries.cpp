#include "register/RegisterSummaries.h"

#include "calendar/DateValue.h"
#include "calendar/HijriDates.h"
#include "data/SchoolData.h"
#include "data/SchoolHeader.h"
#include "data/SharedState.h"
#include "platform/report/Layout.h"


namespace velmora::reg {

namespace {

const QString Excused = QStringLiteral("1");
const QString Unexcused = QStringLiteral("0");

// A row set of text fields, named in order.
std::shared_ptr<db::RowSet> freshRows(const QStringList& fields) {
    auto rows = std::make_shared<db::RowSet>();
    for (const QString& f : fields) rows->appendField(f);
    rows->open();
    return rows;
}

QStringList numberedFields(int last, const QString& before = QString()) {
    QStringList f;
    if (!before.isEmpty()) f << before;
    for (int i = 0; i <= last; ++i) f << QStringLiteral("d%1").arg(i);
    return f;
}

bool isNullText(const QVariant& v) {
    return v.isNull() || !v.isValid() || v.toString().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

// A stored year, month or day as a number: "03" prints as 3.
QString asNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? QString::number(n) : t;
}

qint64 number(const QVariant& v) {
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString excuseWord(ExcuseFilter excuse) {
    switch (excuse) {
    case ExcuseFilter::Unexcused: return QStringLiteral(" بدون عذر ");
    case ExcuseFilter::Excused: return QStringLiteral(" بعذر ");
    case ExcuseFilter::All: return QStringLiteral(" الجميع ");
    }
    return {};
}

// A date text as a file name can hold it: "1446/05/04" is "1446-05-04".
QString fileDate(const QString& date) { return QString(date).replace(QLatin1Char('/'), QLatin1Char('-')).trimmed(); }

// A month and its year as a file names them: "ربيع الثاني 1445".
QString fileMonth(int year, int month) {
    const QString name = hijriMonthName(month);
    return (name.isEmpty() ? QString::number(month) : name) + QLatin1Char(' ') + QString::number(year);
}

// The start key's year and month digits (yyyymmdd).
int keyYear(qint64 key) { return int(key / 10000); }
int keyMonth(qint64 key) { return int((key / 100) % 100); }

// Kingdom, ministry, administration, school and logo in the report header;
// the signatory's title and the head's name in the report footer.
void fillSchoolLines(report::ReportLayout& layout) {
    const report::Section& header = layout.Sections(QStringLiteral("Section4"));
    const data::SchoolData& school = data::schoolData();
    header.Controls(QStringLiteral("kl1")).setCaption(data::KingdomLine);
    header.Controls(QStringLiteral("kl2")).setCaption(data::MinistryLine);
    header.Controls(QStringLiteral("kl3")).setCaption(school.admin());
    header.Controls(QStringLiteral("kl4")).setCaption(school.school());
    header.Controls(QStringLiteral("Image1")).setPicture(data::minLogo());
    const report::Section& footer = layout.Sections(QStringLiteral("Section5"));
    footer.Controls(QStringLiteral("Label9")).setCaption(school.field(QStringLiteral("kl6")));
    footer.Controls(QStringLiteral("Headmaster")).setCaption(school.field(QStringLiteral("kl7")));
}

} // namespace

// ---------------------------------------------------------------- shared

QString hoursMinutes(qint64 minutes) {
    const qint64 whole = minutes < 0 ? -minutes : minutes;
    return (minutes < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

qint64 entryMinutes(const QVariant& hours, const QVariant& minutes) { return number(hours) * 60 + number(minutes); }

QString hijriMonthName(int month) {
    static const char16_t* const names[] = {u"محرم",  u"صفر",   u"ربيع الاول", u"ربيع الثاني", u"جمادى الاولى", u"جمادى الثانية",
                                            u"رجب",   u"شعبان", u"رمضان",      u"شوال",        u"ذو القعدة",    u"ذو الحجة"};
    if (month < 1 || month > 12) return {};
    return QString::fromUtf16(names[month - 1]);
}

QString takeReportMonthName(int month) {
    const QString name = hijriMonthName(month);
    if (!name.isEmpty()) data::ReportMonthName = name;
    return data::ReportMonthName;
}

// ---------------------------------------------------------------- list

QString listRefusal(const ListRequest& request) {
    if (request.start == StartPrompt || dateKey(request.start) == 0) return QStringLiteral("  فضلا حدد التاريخ  ");
    if (request.scope == ListScope::Period && (request.end == EndPrompt || dateKey(request.end) == 0))
        return QStringLiteral("  فضلا حدد نهاية الفترة  ");
    return {};
}

ListSummary buildList(RegisterStore& store, const ListRequest& request) {
    const qint64 key = dateKey(request.start);
    const QString word = request.table == RegisterTable::Absence ? QStringLiteral(" غياب ") : QStringLiteral(" تأخر ");
    ListSummary out;
    out.excuseLine = excuseWord(request.excuse);
    out.fileTitle = request.table == RegisterTable::Absence ? QStringLiteral("قائمة الغياب") : QStringLiteral("قائمة التأخر");
    if (request.excuse != ExcuseFilter::All) out.fileTitle += QLatin1Char(' ') + excuseWord(request.excuse).trimmed();
    db::Recordset found;
    switch (request.scope) {
    case ListScope::Day:
        found = store.day(request.table, key, request.excuse);
        out.title = word + QStringLiteral(" يوم ") + request.start + QStringLiteral(" هـ ");
        out.fileSpan = QStringLiteral("يوم ") + fileDate(request.start);
        break;
    case ListScope::Month:
        found = store.month(request.table, keyYear(key), keyMonth(key), request.excuse);
        out.title = word + QStringLiteral(" شهر ") + takeReportMonthName(keyMonth(key));
        out.fileSpan = QStringLiteral("شهر ") + fileMonth(keyYear(key), keyMonth(key));
        break;
    case ListScope::Period:
        found = store.period(request.table, key, dateKey(request.end), request.excuse);
        out.title = word + QStringLiteral("من ") + request.start;
        out.endLine = request.end;
        out.fileSpan = QStringLiteral("من ") + fileDate(request.start) + QStringLiteral(" إلى ") + fileDate(request.end);
        break;
    }

    QStringList fields = numberedFields(10, QStringLiteral("se"));
    fields << QStringLiteral("dt") << QStringLiteral("hm");
    out.rows = freshRows(fields);
    for (int r = 0; r < found.recordCount(); ++r) {
        auto v = [&](const char* name) { return found.valueAt(r, QString::fromLatin1(name)); };
        const QVariant minutes = v("D7"), hours = v("D8"), note = v("D9");
        const QString d3 = v("D3").toString(), d4 = v("D4").toString(), d5 = v("D5").toString();
        // An absence has no minutes: it is given no time.
        const QString time = isNullText(minutes) ? QString() : hoursMinutes(entryMinutes(hours, minutes));
        out.rows->appendRow({QString(), QString::number(r + 1), v("D1").toString(), v("D2").toString(), asNumber(d3),
                             asNumber(d4), asNumber(d5), v("D6").toString(),
                             isNullText(minutes) ? QString() : minutes.toString(),
                             isNullText(hours) ? QString() : hours.toString(),
                             note.isNull() ? QString() : note.toString(),
                             v("D10").toString() == Unexcused ? QStringLiteral("*") : QString(),
                             d3 + QLatin1Char('/') + d4 + QLatin1Char('/') + d5, time});
    }
    return out;
}

// ---------------------------------------------------------------- notice

QString noticeText(RegisterTable table, const QVariant& code, const QString& excused, const QVariant& excuse) {
    if (table == RegisterTable::Absence) {
        const QString reason = excuse.isNull() ? QString() : excuse.toString().trimmed();
        if (excused == Excused && !reason.isEmpty()) return QStringLiteral("غياب: ") + reason;
        return QStringLiteral("غياب");
    }
    if (code.isNull() || !code.isValid()) return {};
    const QStringList parts = code.toString().split(QLatin1Char(':'));
    return parts.size() >= 2 ? parts.at(1) : QStringLiteral("تأخر");
}

NoticeSummary buildNotice(RegisterStore& store, const NoticeRequest& request) {
    NoticeSummary out;
    const bool period = !request.end.isEmpty() && request.end != EndPrompt;
    std::optional<std::pair<qint64, qint64>> range;
    if (period) range = std::make_pair(dateKey(request.start), dateKey(request.end));
    const db::Recordset found = store.student(request.table, request.record, request.excuse, range);

    out.rows = freshRows(numberedFields(11, QStringLiteral("se")));
    for (int r = 0; r < found.recordCount(); ++r) {
        auto v = [&](const char* name) { return found.valueAt(r, QString::fromLatin1(name)); };
        const QVariant flag = v("D10");
        QVector<QVariant> row(13);
        row[1] = QString::number(r + 1);
        row[2] = v("D1").toString();
        row[4] = v("D3").toString();
        row[5] = v("D4").toString();
        row[6] = v("D5").toString();
        row[10] = noticeText(request.table, request.table == RegisterTable::Behaviour ? v("D13") : QVariant(),
                             flag.toString(), v("D9"));
        row[11] = flag.isNull() || flag.toString() == Unexcused ? QStringLiteral("*") : QString();
        out.rows->appendRow(row);
    }
    out.studentName = request.name;
    out.title = period ? QStringLiteral("إشعار بالمخالفات السلوكية في الفترة من") + request.start +
                             QStringLiteral(" إلى ") + request.end
                       : QStringLiteral("إشعار بالمخالفات السلوكية");
    return out;
}

// ---------------------------------------------------------------- totals

QString unexcusedDaysText(qint64 unexcusedMinutes) {
    const qint64 hours = unexcusedMinutes / 60;
    if (hours <= 7) return {};
    return QStringLiteral("عدد أيام التأخر بدون عذر: [ ") + QString::number(hours / 7) + QStringLiteral(" ] ");
}

TotalsSummary buildTotals(RegisterStore& store, const QStringList& records) {
    TotalsSummary out;
    out.title = QStringLiteral(" احصائية عامة ") + QStringLiteral(" بالتأخر ");
    out.rows = freshRows(numberedFields(30));
    int serial = 0;
    for (const QString& record : records) {
        const db::Recordset found = store.student(RegisterTable::Behaviour, record, ExcuseFilter::All);
        if (found.recordCount() == 0) continue;
        qint64 excused = 0, unexcused = 0;
        bool anyExcused = false, anyUnexcused = false;
        for (int r = 0; r < found.recordCount(); ++r) {
            const QString flag = found.valueAt(r, QStringLiteral("D10")).toString();
            const qint64 minutes =
                entryMinutes(found.valueAt(r, QStringLiteral("D8")), found.valueAt(r, QStringLiteral("D7")));
            if (flag == Excused) {
                excused += minutes;
                anyExcused = true;
            } else if (flag == Unexcused) {
                unexcused += minutes;
                anyUnexcused = true;
            }
        }
        QVector<QVariant> row(31);
        row[0] = QString::number(++serial);
        row[1] = found.valueAt(0, QStringLiteral("D1")).toString();
        row[2] = anyExcused ? hoursMinutes(excused) : QString();
        row[3] = anyUnexcused ? hoursMinutes(unexcused) : QString();
        row[4] = anyUnexcused ? unexcusedDaysText(unexcused) : QString();
        out.rows->appendRow(row);
    }
    return out;
}

// ---------------------------------------------------------------- grid

std::optional<MonthShape> monthShapeOf(const QString& hijriDateText) {
    const QStringList parts = hijriDateText.trimmed().split(QLatin1Char('/'));
    if (parts.size() < 2) return std::nullopt;
    bool okYear = false, okMonth = false;
    MonthShape shape;
    shape.year = parts[0].toInt(&okYear);
    shape.month = parts[1].toInt(&okMonth);
    if (!okYear || !okMonth || shape.month < 1 || shape.month > 12) return std::nullopt;
    if (!calendar::IsValidHijriDate(1, shape.month, shape.year)) return std::nullopt;
    const std::optional<qint32> first = calendar::HijriToSerial(1, shape.month, shape.year);
    if (!first) return std::nullopt;
    // Qt counts Monday 1 .. Sunday 7; the grid counts Sunday 0 .. Saturday 6.
    shape.firstWeekday = calendar::serialToDate(*first).dayOfWeek() % 7;
    shape.length = calendar::IsValidHijriDate(30, shape.month, shape.year) ? 30 : 29;
    return shape;
}

QVector<GridColumn> schoolDayColumns(int firstWeekday, int length) {
    QVector<GridColumn> columns;
    for (int day = 1; day <= length; ++day) {
        const int weekday = (firstWeekday + day - 1) % 7;
        if (weekday <= 4) columns.append({day, weekday});
    }
    return columns;
}

QString weekdayCaption(int weekday) {
    static const char16_t* const names[] = {u"أحد", u"اثنين", u"ثلاثاء", u"أربعاء", u"خميس"};
    return weekday >= 0 && weekday <= 4 ? QString::fromUtf16(names[weekday]) : QString();
}

QString gridCell(const QString& hours, const QString& minutes, bool excused) {
    bool hoursOk = false, minutesOk = false;
    const qint64 h = hours.trimmed().toLongLong(&hoursOk), m = minutes.trimmed().toLongLong(&minutesOk);
    const QString time = hoursOk && minutesOk && h >= 0 && m >= 0 ? hoursMinutes(h * 60 + m)
                                                                  : hours + QLatin1Char(':') + minutes;
    return excused ? time : QStringLiteral("[ ") + time + QStringLiteral(" ]");
}

GridSummary buildGrid(RegisterStore& store, const GridRequest& request, const MonthShape& shape) {
    GridSummary out;
    out.shape = shape;
    out.columns = schoolDayColumns(shape.firstWeekday, shape.length);
    const qint64 monthKey = qint64(shape.year) * 100 + shape.month;
    const qint64 first = monthKey * 100 + 1, last = monthKey * 100 + shape.length;

    out.rows = freshRows(numberedFields(25));
    for (int i = 0; i < request.records.size(); ++i) {
        const db::Recordset found = store.lateness(request.records[i], first, last);
        QVector<QVariant> row(26);
        row[0] = QString::number(i + 1);
        row[1] = found.recordCount() > 0 ? found.valueAt(0, QStringLiteral("D1")).toString() : request.names.value(i);
        qint64 excused = 0, unexcused = 0;
        for (int r = 0; r < found.recordCount(); ++r) {
            const QString flag = found.valueAt(r, QStringLiteral("D10")).toString();
            const QVariant hours = found.valueAt(r, QStringLiteral("D8")), minutes = found.valueAt(r, QStringLiteral("D7"));
            const int day = int(number(found.valueAt(r, QStringLiteral("D5"))));
            for (int c = 0; c < out.columns.size(); ++c)
                if (out.columns[c].day == day) row[c + 2] = gridCell(hours.toString(), minutes.toString(), flag == Excused);
            // A Friday or Saturday entry has no column but counts all the same.
            if (flag == Excused) row[24] = hoursMinutes(excused += entryMinutes(hours, minutes));
            else if (flag == Unexcused) row[25] = hoursMinutes(unexcused += entryMinutes(hours, minutes));
        }
        out.rows->appendRow(row);
    }
    out.title = QStringLiteral(" احصائية عامة ") + QStringLiteral(" بالتأخر ") + QStringLiteral(" لشهر ");
    const QString name = takeReportMonthName(shape.month);
    out.monthLine = name + QLatin1Char(' ') + QStringLiteral("( ") + QString::number(shape.month) + QStringLiteral(" )");
    out.legend = QStringLiteral("الزمن داخل القوسين [] بدون عذر");
    out.className = request.className;
    out.month = fileMonth(shape.year, shape.month);
    return out;
}

// ---------------------------------------------------------------- layouts

namespace {

void setCaption(report::ReportLayout& layout, const char* section, const char* element, const QString& text) {
    layout.control(QString::fromLatin1(section), QString::fromLatin1(element)).setCaption(text);
}

// Shows the list's heads and fields or the notice's.
void showListParts(report::ReportLayout& l, bool list) {
    for (const char* name : {"Label2", "Label4", "StudentName"})
        l.control(QStringLiteral("Section4"), QString::fromLatin1(name)).setVisible(!list);
    for (const char* name : {"Label5", "Label7"}) l.control(QStringLiteral("Section2"), QString::fromLatin1(name)).setVisible(!list);
    for (int i = 1; i <= 6; ++i) l.control(QStringLiteral("Section2"), QStringLiteral("ListHead%1").arg(i)).setVisible(list);
    for (const char* name : {"DateBox", "NoteBox", "Text2", "Label6", "Text3", "Label12", "Text4", "Label13", "Text5"})
        l.control(QStringLiteral("Section1"), QString::fromLatin1(name)).setVisible(!list);
    for (const char* name :
         {"ListNameBox", "ListNoteBox", "ListName", "ListDate", "ListDay", "ListTime", "ListMark", "ListNote"})
        l.control(QStringLiteral("Section1"), QString::fromLatin1(name)).setVisible(list);
    // The list has no title line and no student line under the frame.
    report::Section& header = l.Sections(QStringLiteral("Section4"));
    const report::Element& title = header.Controls(QStringLiteral("Label2"));
    header.setHeight(list ? title.Top() : report::storedLayout(l.name()).Sections(QStringLiteral("Section4")).Height());
}

} // namespace

void restoreStored(report::ReportLayout& layout) {
    report::restoreSections(layout, report::RestoreVisible | report::RestoreCaption | report::RestoreDataField |
                                         report::RestoreBackColor);
}

void prepareList(report::ReportLayout& l, const ListSummary& list) {
    restoreStored(l);
    fillSchoolLines(l);
    showListParts(l, true);
    setCaption(l, "Section4", "kl5", list.excuseLine);
    setCaption(l, "Section4", "Class", list.title);
    setCaption(l, "Section4", "Label1", list.endLine);
    l.setDataSource(std::static_pointer_cast<const db::RowData>(list.rows));
}

void prepareNotice(report::ReportLayout& l, const NoticeSummary& notice) {
    restoreStored(l);
    fillSchoolLines(l);
    showListParts(l, false);
    setCaption(l, "Section4", "StudentName", notice.studentName);
    setCaption(l, "Section4", "Label2", notice.title);
    l.setDataSource(std::static_pointer_cast<const db::RowData>(notice.rows));
}

void prepareTotals(report::ReportLayout& l, const TotalsSummary& totals) {
    restoreStored(l);
    fillSchoolLines(l);
    setCaption(l, "Section4", "Class", totals.title);
    l.setDataSource(std::static_pointer_cast<const db::RowData>(totals.rows));
}

void prepareGrid(report::ReportLayout& l, const GridSummary& grid) {
    // Every run starts from the stored captions and colours, so a longer
    // month run before leaves nothing in the columns this month lacks.
    restoreStored(l);
    const report::Section& head = l.Sections(QStringLiteral("Section2"));
    const report::Section& detail = l.Sections(QStringLiteral("Section1"));
    for (int n = 1; n <= std::min<int>(grid.columns.size(), MaxGridColumns); ++n) {
        const GridColumn& c = grid.columns[n - 1];
        head.Controls(QStringLiteral("D%1").arg(n)).setCaption(weekdayCaption(c.weekday));
        head.Controls(QStringLiteral("T%1").arg(n))
            .setCaption(QString::number(grid.shape.month) + QLatin1Char('/') + QString::number(c.day));
        if (c.weekday == 0) {
            const QColor grey = report::shadedColor();
            head.Controls(QStringLiteral("Shape%1").arg(n)).setBackColor(grey);
            detail.Controls(QStringLiteral("C%1").arg(n)).setBackColor(grey);
        }
    }
    l.setOrientation(report::LandscapeCode);
    l.setWidth(GridWindowWidth);
    fillSchoolLines(l);
    setCaption(l, "Section4", "kl5", grid.title);
    setCaption(l, "Section4", "Class", grid.monthLine);
    setCaption(l, "Section4", "Label2", grid.className);
    setCaption(l, "Section5", "Label1", grid.legend);
    l.setDataSource(std::static_pointer_cast<const db::RowData>(grid.rows));
}

} // namespace velmora::reg
