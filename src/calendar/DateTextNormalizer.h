#pragma once
// Turns a Hijri date written in many forms into the one Hijri date text of
// the program, "dd/mm/yyyy", followed by a blank and the time when the input
// carried one.
#include "DateValue.h"

#include <QString>

namespace velmora::calendar {

// Accepts year first or last, one or two separators (runs of blanks, "-" and
// "/"), two-digit years (+1400), a missing day (the 1st) or year (the current
// Hijri year), and a time with or without an AM or PM designator. A date value
// is converted to the table's Hijri calendar first. Whatever is not a valid
// date of the year table gives "".
QString NormalizeHijriText(const Value& value);

} // namespace velmora::calendar
