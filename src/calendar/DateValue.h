#pragma once
// A value as the date routines take it: a date (serial day number with the
// time of day as a fraction), a number, a text, unset, or null (no value).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace velmora::calendar {

// Serial day numbers count days from 30 December 1899 (day 0) over the
// proleptic Gregorian calendar; days before it are negative.
QDate serialToDate(qint64 serial);
qint64 dateToSerial(const QDate& date);

// The date with the given parts; a month past 12 or below 1 carries into the
// years, a day past the month's end into the next months, and day 0 is the
// last day of the month before. No value when the result lies outside the
// years 100 to 9999.
std::optional<qint32> dateSerial(int year, int month, int day);

class Value {
public:
    enum class Kind { Unset, Null, Date, Number, Text };

    Value() = default;                       // unset
    static Value unset() { return Value(); }
    static Value null();
    static Value date(double serialWithTime);
    static Value date(const QDate& date);
    static Value date(const QDateTime& dateTime);
    static Value number(double n);
    static Value text(const QString& s);

    Kind kind() const { return kind_; }
    bool isUnset() const { return kind_ == Kind::Unset; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isDate() const { return kind_ == Kind::Date; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }

    double serial() const { return number_; }   // date or number
    const QString& textValue() const { return text_; }

    // A number, or an unset value (the number 0), turned into the date with
    // that serial; every other value is returned as it is.
    Value numberAsDate() const;

    // For a date: its calendar day and its time of day (whole seconds).
    QDate datePart() const;
    QTime timePart() const;
    bool operator==(const Value& o) const;

private:
    Kind kind_ = Kind::Unset;
    double number_ = 0;
    QString text_;
};

} // namespace velmora::calendar
