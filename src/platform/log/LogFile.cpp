#include "LogFile.h"

#include "Log.h"

#include "platform/Seams.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QScopedValueRollback>

#include <cstdio>

namespace velmora::log {

namespace {

void writeLine(QtMsgType type, const QMessageLogContext& context, const QString& text);

struct LogFileState {
    // Qt's own threads log too: one line at a time. Recursive, since the
    // line that tells a failed write is logged from inside writeLine.
    QRecursiveMutex mutex;
    QString path;
    QFile file;
    QtMessageHandler previous = nullptr;
    bool installed = false;
    bool writing = false; // inside writeLine: a line logged meanwhile goes to standard error only
    bool failing = false; // the last write failed and that was told

    ~LogFileState() {
        // Nothing may call into a handler whose state is gone.
        if (installed) qInstallMessageHandler(previous);
    }
};

void stop(LogFileState& s) {
    QMutexLocker lock(&s.mutex);
    s.file.close();
    s.path.clear();
    s.failing = false;
    if (!s.installed) return;
    const QtMessageHandler current = qInstallMessageHandler(s.previous);
    // A handler put over ours (a test's capture) stays; it passes its lines
    // on to ours, which from now on only hands them to standard error.
    if (current != writeLine) qInstallMessageHandler(current);
    s.installed = false;
    s.previous = nullptr;
}

seams::Seam<LogFileState>& state() {
    static seams::Seam<LogFileState> s(
        "log: the log file", seams::Kind::State, [](LogFileState& st) { stop(st); },
        [](const LogFileState& st) { return !st.installed && st.path.isEmpty() && !st.file.isOpen(); });
    return s;
}

void toStandardError(const LogFileState& s, QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (s.previous) {
        s.previous(type, context, text);
        return;
    }
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toUtf8().constData());
    std::fflush(stderr);
}

// velmora.log becomes velmora.log.1, in place of the older one.
QString rollOver(LogFileState& s) {
    s.file.close();
    const QString older = s.path + QStringLiteral(".1");
    QFile old(older);
    if (old.exists() && !old.remove()) return old.errorString();
    QFile current(s.path);
    if (!current.rename(older)) return current.errorString();
    return {};
}

// Appends one line; gives why it could not, or an empty text.
QString append(LogFileState& s, const QByteArray& line) {
    const qint64 size = s.file.isOpen() ? s.file.size() : QFileInfo(s.path).size();
    if (size > 0 && size + line.size() > LogFileLimit) {
        const QString why = rollOver(s);
        if (!why.isEmpty()) return why;
    }
    if (!s.file.isOpen()) {
        s.file.setFileName(s.path);
        // Unbuffered: each line reaches the file when it is written, so a
        // program that ends badly leaves its last lines in the log.
        if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return s.file.errorString();
    }
    if (s.file.write(line) != line.size()) {
        const QString why = s.file.errorString();
        s.file.close(); // opened again for the next line
        return why;
    }
    return {};
}

// Tells a failed write once, on standard error alone (writing is set: the
// line does not go into the file it is about), until a line is written again.
void tell(LogFileState& s, const QString& why) {
    if (why.isEmpty()) {
        s.failing = false;
        return;
    }
    if (s.failing) return;
    s.failing = true;
    failure(lcApp(), QStringLiteral("writing the log file %1").arg(s.path), why);
}

void writeLineToBoth(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    LogFileState& s = state().get();
    QMutexLocker lock(&s.mutex);
    if (s.writing || s.path.isEmpty()) {
        toStandardError(s, type, context, text);
        return;
    }
    // Set while the line is written: a line logged meanwhile (the failure
    // told below) goes to standard error alone, never into this file.
    const QScopedValueRollback<bool> writing(s.writing, true);
    QString why;
    try {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "));
        why = append(s, (stamp + qFormatLogMessage(type, context, text) + QLatin1Char('\n')).toUtf8());
    } catch (...) {
        // Out of memory, say: the line still goes to standard error, and why
        // it did not reach the file after it.
        why = currentReason();
    }
    toStandardError(s, type, context, text);
    tell(s, why);
}

// Qt's message handler. It lies below the guard of the windows' routines
// (which logs through it), so it catches everything itself: whatever goes
// wrong, the line still reaches standard error as it came.
void writeLine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    try {
        writeLineToBoth(type, context, text);
    } catch (...) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
    }
}

} // namespace

void startLogFile(const QString& folder) {
    LogFileState& s = state().get();
    QMutexLocker lock(&s.mutex);
    s.file.close();
    s.path = QDir(folder).filePath(QStringLiteral("velmora.log"));
    s.failing = false;
    if (!s.installed) {
        s.previous = qInstallMessageHandler(writeLine);
        s.installed = true;
    }
    // Opened now, so that a log that cannot be kept is told at start-up and
    // a school finds the file even before anything went wrong.
    s.writing = true;
    s.file.setFileName(s.path);
    if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) tell(s, s.file.errorString());
    s.writing = false;
}

QString logFilePath() {
    const LogFileState& s = static_cast<const seams::Seam<LogFileState>&>(state()).get();
    return s.path;
}

} // namespace velmora::log
