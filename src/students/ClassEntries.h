#pragma once
// Class entries of the student-list editor: the text rule for a new track
// class typed by the staff, and the older three-part notation (track, class,
// grade joined by ":") where a third part "*" marks the all-names group.
#include <QString>
#include <QStringList>

namespace velmora::students {

namespace ClassEntries {

// The typed class name as one word: "-" becomes a blank, runs of blanks
// shrink (twice halved, so up to four become one), every blank becomes "_",
// and " الثانوي " follows.
QString rewriteClassName(const QString& typed);
// The entry added to the lists: the rewritten name, "-" and the class number.
QString makeEntry(const QString& rewrittenName, const QString& number);
// The entry split at ":" into the parts of the older notation.
QStringList classEntryParts(const QString& entry);
// A third part "*" (blanks aside): the all-names group, which is never removed.
bool isAllNamesGroup(const QString& entry);

} // namespace ClassEntries

} // namespace velmora::students
