#include "DateTextNormalizer.h"

#include "CalendarSetting.h"
#include "Clock.h"
#include "HijriDates.h"

#include <array>
#include <cmath>

namespace velmora::calendar {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('/');
}

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString four(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Splits a time of day off a text. Without ":" the whole text is the date.
void splitTime(const QString& text, QString& dateText, QString& time) {
    const int c1 = text.indexOf(QLatin1Char(':'));
    if (c1 < 0) {
        dateText = text;
        return;
    }
    // Start of the time: back from the colon over digits; a blank after
    // digits, or any other character, ends the walk. A date separator that
    // ends it stays with the date: in "15/01/1445:10" the digits before the
    // colon are the year, and the date must come out incomplete (refused)
    // rather than as 15/01 of the current year.
    int s0 = 0;
    bool seen = false;
    for (int k = c1 - 1; k >= 0; --k) {
        const QChar ch = text.at(k);
        if (isDigit(ch)) {
            seen = true;
            continue;
        }
        if (ch == QLatin1Char(' ') && !seen) continue;
        s0 = ch == QLatin1Char('/') || ch == QLatin1Char('-') ? k + 1 : k;
        break;
    }
    // End of the time: the second character of a designator, else the end of
    // the digits after the last colon.
    int e = text.indexOf(QLatin1String("am"), c1 + 1, Qt::CaseInsensitive);
    if (e < 0) e = text.indexOf(QLatin1String("pm"), 0, Qt::CaseInsensitive);
    if (e < 0) e = text.indexOf(QStringLiteral(" ص"));
    if (e < 0) e = text.indexOf(QStringLiteral(" م"));
    int e1 = 0;
    if (e >= 0) {
        e1 = e + 1;
    } else {
        int c2 = text.indexOf(QLatin1Char(':'), c1 + 1);
        if (c2 < 0) c2 = c1;
        seen = false;
        int k = c2 + 1;
        for (; k < text.size(); ++k) {
            const QChar ch = text.at(k);
            if (isDigit(ch)) {
                seen = true;
                continue;
            }
            if (ch == QLatin1Char(' ') && !seen) continue;
            break;
        }
        e1 = k;
    }
    const std::optional<QTime> t = readTimeText(text.mid(s0, e1 - s0 + 1).trimmed());
    time = t ? longTimeText(*t) : QString();
    dateText = (text.left(s0) + QLatin1Char(' ') + text.mid(e1 + 1)).trimmed();
}

// Each run of blanks, "-" and "/" becomes one "/"; the rest of the text is
// kept whole (a separator with blanks around it is still one separator).
QString collapseSeparators(const QString& s) {
    QString out;
    out.reserve(s.size());
    bool inRun = false;
    for (const QChar c : s) {
        if (isSeparator(c)) {
            if (!inRun) out += QLatin1Char('/');
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

// The number at the start of a text: digits with an optional decimal point
// and fraction; none counts as 0.
double leadingValue(const QString& s) {
    int i = 0;
    while (i < s.size() && isDigit(s.at(i))) ++i;
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && isDigit(s.at(i))) ++i;
    }
    if (i == 0) return 0;
    bool ok = false;
    const double v = s.left(i).toDouble(&ok);
    return ok ? v : 0;
}

// Rounds halves to the even neighbour (15.5 -> 16, 14.5 -> 14).
double roundHalfEven(double v) {
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

} // namespace

QString NormalizeHijriText(const Value& value) {
    CalendarSettingSaver saved;
    setCalendarSetting(CalendarSetting::Gregorian);
    const Value v = value.numberAsDate();
    const QString am = GetLocaleString(LOCALE_S1159);

    QString dateText;
    QString time;
    if (v.isText()) {
        splitTime(v.textValue(), dateText, time);
    } else if (v.isDate()) {
        time = longTimeText(v.timePart());
        if (time == QStringLiteral("12:00:00 ") + am) time.clear();
        const QDate d = v.datePart();
        if (d.isValid()) dateText = GregorianToHijri(d.day(), d.month(), d.year()).value_or(QString());
    }

    if (dateText.isEmpty()) return QString();
    QString s = collapseSeparators(dateText.trimmed());
    const int n = s.count(QLatin1Char('/'));
    if (n != 1 && n != 2) return QString();

    s += QLatin1Char('/');
    std::array<double, 3> part{};
    for (int p = 0; p <= n; ++p) {
        const int k = s.indexOf(QLatin1Char('/'));
        part[p] = roundHalfEven(leadingValue(s.left(k)));
        s = s.mid(k + 1);
    }
    // Parts from 100 to 999 fit neither a day or month nor a year.
    for (int p = 0; p <= n; ++p)
        if (part[p] == 0 || (part[p] > 99 && part[p] < 1000)) return QString();

    int cur = 0;
    const QDate today = currentDate();
    if (const std::optional<QString> t = GregorianToHijri(today.day(), today.month(), today.year()))
        cur = t->mid(6, 4).toInt();

    double day = 0, month = 0, year = 0;
    const double p1 = part[0], p2 = part[1], p3 = part[2];
    if (n == 1) {
        if (p1 <= 12 && p2 > 30) { month = p1; day = 1; year = p2; }
        else if (p2 <= 12 && p1 > 30) { month = p2; day = 1; year = p1; }
        else if (p1 <= 12 && p2 > 12 && p2 <= 30) { month = p1; day = p2; year = cur; }
        else if (p2 <= 12 && p1 > 12 && p1 <= 30) { month = p2; day = p1; year = cur; }
        else { month = p2; day = p1; year = cur; }
    } else {
        if (p1 > 30 && p3 > 30) return QString();
        month = p2;
        if (p1 >= 1000) { day = p3; year = p1; }
        else if (p3 >= 1000) { day = p1; year = p3; }
        else if (p1 <= 30) { day = p1; year = p3 + 1400; }
        else { day = p3; year = p1 + 1400; }
    }
    // Day and month are bytes, the year a 16-bit number: a value that does
    // not fit gives no date.
    if (day > 255 || month > 255 || year > 32767) return QString();
    // A year below 100 is of this century (also 0, when today lies outside
    // the table and gives no current year).
    if (year < 100) year += 1400;

    const int d = static_cast<int>(day), m = static_cast<int>(month), y = static_cast<int>(year);
    if (!IsValidHijriDate(d, m, y)) return QString();
    QString result = two(d) + QLatin1Char('/') + two(m) + QLatin1Char('/') + four(y);
    if (!time.isEmpty()) result += QLatin1Char(' ') + time;
    return result;
}

} // namespace velmora::calendar
