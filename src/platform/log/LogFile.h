#pragma once
// The log a school can send: a copy, in the program folder, of every line
// the program writes to standard error through Qt's logging (the failure
// lines of Log.h, and Qt's own warnings), each with its date and time:
//
//     2026-12-14 09:41:07 velmora.printing: printing «…» failed: <reason>
//
// The file is kept small: when a line would take velmora.log past
// LogFileLimit, the file becomes velmora.log.1 (replacing the older one) and
// a new velmora.log begins, so the two hold at most two megabytes.
//
// Standard error gets every line as before. A log file that cannot be opened
// or written never stops the program: the line still goes to standard error,
// and so does one line that says why the file was not written (not into the
// file itself), once until a line is written to it again.
//
// The file is process-wide state on the one reset list (platform/Seams.h):
// the reset closes it and puts back the message handler it found.
#include <QString>

namespace velmora::log {

inline constexpr qint64 LogFileLimit = 1024 * 1024;

// From now on every logged line is appended to <folder>/velmora.log too.
// Called once at start-up, with the program folder; a second call moves the
// log to another folder.
void startLogFile(const QString& folder);

// <folder>/velmora.log while the log file is on; empty otherwise.
QString logFilePath();

} // namespace velmora::log
