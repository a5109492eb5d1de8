#include "CalendarSetting.h"

#include "DateValue.h"

#include "platform/Seams.h"

#include <QLocale>
#include <QRegularExpression>

namespace velmora::calendar {

namespace {
seams::Seam<CalendarSetting> g_setting("calendar: setting", CalendarSetting::Gregorian, seams::Kind::State);

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
} // namespace

CalendarSetting calendarSetting() { return g_setting; }
void setCalendarSetting(CalendarSetting setting) { g_setting = setting; }

QCalendar platformHijriCalendar() { return QCalendar(QCalendar::System::IslamicCivil); }

QCalendar settingCalendar() {
    return g_setting == CalendarSetting::Hijri ? platformHijriCalendar()
                                               : QCalendar(QCalendar::System::Gregorian);
}

QString GetLocaleString(qint32 item) {
    const QLocale locale;
    if (item == LOCALE_S1159) return locale.amText();
    if (item == LOCALE_S2359) return locale.pmText();
    return QString();
}

QString longTimeText(const QTime& time) {
    const int h = time.hour();
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return two(h12) + QLatin1Char(':') + two(time.minute()) + QLatin1Char(':') + two(time.second())
           + QLatin1Char(' ') + GetLocaleString(h < 12 ? LOCALE_S1159 : LOCALE_S2359);
}

std::optional<QTime> readTimeText(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(\\S*)$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString designator = m.captured(4);
    if (!designator.isEmpty()) {
        const QLocale locale;
        const bool am = designator.compare(QLatin1String("am"), Qt::CaseInsensitive) == 0
                        || designator == QStringLiteral("ص")
                        || (!locale.amText().isEmpty() && designator == locale.amText());
        const bool pm = designator.compare(QLatin1String("pm"), Qt::CaseInsensitive) == 0
                        || designator == QStringLiteral("م")
                        || (!locale.pmText().isEmpty() && designator == locale.pmText());
        if (!am && !pm) return std::nullopt;
        if (h > 12) {
            // "13:00 PM": a 24-hour reading with a redundant designator.
        } else if (pm && h < 12) {
            h += 12;
        } else if (am && h == 12) {
            h = 0;
        }
    }
    if (h > 23 || min > 59 || sec > 59) return std::nullopt;
    return QTime(h, min, sec);
}

std::optional<double> readDateText(const QString& text, CalendarSetting setting) {
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{1,4})([/-])(\\d{1,2})\\2(\\d{1,4})(?:\\s+(.+))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    int a = m.captured(1).toInt();
    const int month = m.captured(3).toInt();
    int c = m.captured(4).toInt();
    int year = 0, day = 0;
    if (m.captured(1).size() >= 3) { year = a; day = c; }
    else if (m.captured(4).size() >= 3) { day = a; year = c; }
    else return std::nullopt;
    const QCalendar cal = setting == CalendarSetting::Hijri ? platformHijriCalendar()
                                                            : QCalendar(QCalendar::System::Gregorian);
    const QDate date = cal.dateFromParts(year, month, day);
    if (!date.isValid()) return std::nullopt;
    double serial = static_cast<double>(dateToSerial(date));
    if (!m.captured(5).isEmpty()) {
        const std::optional<QTime> t = readTimeText(m.captured(5));
        if (!t) return std::nullopt;
        const double fraction = t->msecsSinceStartOfDay() / 86400000.0;
        serial = serial < 0 ? serial - fraction : serial + fraction;
    }
    return serial;
}

} // namespace velmora::calendar
