/*
 * Converts between calendar dates and serial day numbers counted from one fixed day, and builds
 * the tagged values that carry them. The factory functions set the kind and, where there is one,
 * its payload. A date keeps its day in the whole part of the number and its time in the size of
 * the fraction, so datePart and timePart each read one half.
 */
#include "DateValue.h"

#include <cmath>

namespace velmora::calendar {

namespace {
const QDate& epoch() {
    static const QDate d(1899, 12, 30);
    return d;
}
} // namespace

QDate serialToDate(qint64 serial) { return epoch().addDays(serial); }

qint64 dateToSerial(const QDate& date) { return epoch().daysTo(date); }

std::optional<qint32> dateSerial(int year, int month, int day) {
    // Carry the month into the year first, then count the days on from the
    // first of that month.
    qint64 m0 = static_cast<qint64>(month) - 1;
    // The division rounds down, below zero too: month 0 of 2000 gives m0 = -1, y = 1999 and m =
    // 12.
    qint64 y = year + (m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12));
    qint64 m = m0 - (y - year) * 12 + 1;
    if (y < 100 || y > 9999) return std::nullopt;
    const QDate first(static_cast<int>(y), static_cast<int>(m), 1);
    const QDate d = first.addDays(static_cast<qint64>(day) - 1);
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) return std::nullopt;
    return static_cast<qint32>(dateToSerial(d));
}

Value Value::null() {
    Value v;
    v.kind_ = Kind::Null;
    return v;
}

Value Value::date(double serialWithTime) {
    Value v;
    v.kind_ = Kind::Date;
    v.number_ = serialWithTime;
    return v;
}

Value Value::date(const QDate& date) { return Value::date(static_cast<double>(dateToSerial(date))); }

Value Value::date(const QDateTime& dateTime) {
    const qint64 days = dateToSerial(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day 0 the fraction still counts forwards from the day's start:
    // -1.25 is 29 December 1899, 06:00.
    return Value::date(days < 0 ? days - fraction : days + fraction);
}

Value Value::number(double n) {
    Value v;
    v.kind_ = Kind::Number;
    v.number_ = n;
    return v;
}

Value Value::text(const QString& s) {
    Value v;
    v.kind_ = Kind::Text;
    v.text_ = s;
    return v;
}

Value Value::numberAsDate() const {
    if (kind_ == Kind::Number) return Value::date(number_);
    if (kind_ == Kind::Unset) return Value::date(0.0);
    return *this;
}

QDate Value::datePart() const {
    // Truncation goes towards zero, so -1.25 gives day -1; rounding down would give day -2.
    const double whole = std::trunc(number_);
    return serialToDate(static_cast<qint64>(whole));
}

QTime Value::timePart() const {
    const double fraction = std::fabs(number_ - std::trunc(number_));
    int seconds = static_cast<int>(std::lround(fraction * 86400.0));
    // Rounding can reach a full day, which addSecs would wrap to 00:00:00 of the same day, so
    // 23:59:59 is kept instead.
    if (seconds >= 86400) seconds = 86399;
    return QTime(0, 0).addSecs(seconds);
}

bool Value::operator==(const Value& o) const {
    return kind_ == o.kind_ && number_ == o.number_ && text_ == o.text_;
}

} // namespace velmora::calendar
