#pragma once
// Helpers shared by every test executable.
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include <unistd.h>

namespace velmora::ui {
struct ShownMessage;
}

namespace velmora::test {

// Points VELMORA_HOME at a new empty temporary folder for as long as the
// object lives, and restores the previous value afterwards.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const;
private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// For as long as the object lives: Qt's default locale is `qtLocale` (say
// "ar_SA", whose numbers are Arabic-Indic with an Arabic decimal separator)
// and the C library formats numbers (LC_NUMERIC) with a decimal comma, in a
// German locale built with localedef into a temporary folder. cCommaSet()
// says whether that locale could be built and set here.
class ScopedNumberLocale {
public:
    explicit ScopedNumberLocale(const QString& qtLocale);
    ~ScopedNumberLocale();
    ScopedNumberLocale(const ScopedNumberLocale&) = delete;
    ScopedNumberLocale& operator=(const ScopedNumberLocale&) = delete;
    bool cCommaSet() const { return cSet_; }
private:
    QLocale previousQt_;
    QByteArray previousNumeric_;
    QByteArray previousLocPath_;
    bool hadLocPath_ = false;
    bool cSet_ = false;
};

// Folder of the committed fixtures (tests/fixtures).
QString fixturesDir();
QString fixture(const QString& name);

// Workbooks read by the reader of this build (its path given by CMake): a
// test program has no reader beside it, where the program looks. The test
// main sets it as each test starts; a fixture that runs the one reset in
// the middle of a test sets it again.
void useTheBuildsReader();

// A line of this process's /proc/self/status in kB ("VmRSS:", "VmHWM:");
// -1 when it cannot be read.
long statusKb(const char* field);

// This process's children that wait for a workbook (readers started ahead),
// as the system lists them.
QList<pid_t> readersWaiting();

// A timer's ticks for as long as the object lives: whether the event loop
// ran while a test waited for something (a reader, a batch).
class TimerTicks {
public:
    explicit TimerTicks(int intervalMs);
    int count() const { return ticks_; }
    // At least a third of the ticks due in `elapsedMs`: the loop was never
    // held up for long.
    bool keptUpWith(qint64 elapsedMs) const { return ticks_ >= int(elapsedMs / intervalMs_) / 3; }

private:
    QTimer timer_;
    int intervalMs_;
    int ticks_ = 0;
};

// Work run in a process of its own, this test program started afresh: what
// it measures of memory or limits is that process's alone, and nothing it
// does reaches this one. Never a fork of this process: the child of a
// threaded program inherits its locks as they stand and its open files,
// and a workbook from outside is read only where nothing of the program is.
// A job is registered by name (a ChildJob at namespace scope of the test's
// file); the test main, started with `--child NAME ANSWER ARG...`, runs that
// job with the ARGs instead of the tests and writes what it returns to the
// file ANSWER. The fresh process has this one's environment (its program
// folder too) and the reader of this build.
class ChildJob {
public:
    using Work = std::function<QByteArray(const QStringList& args)>;
    ChildJob(const char* name, Work work);
};

// For the test main: whether it was started for a job.
bool startedForChildJob(int argc, char** argv);
// For the test main: runs the job its arguments name; the process's exit
// code.
int runChildJob(const QStringList& arguments);

// What the job returned, run in a fresh process with `args`; empty when it
// could not be run or gave nothing.
QByteArray runInFreshProcess(const char* job, const QStringList& args);

// A plain struct as a job's answer, and back.
template <class T>
QByteArray answerOf(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "handed over as bytes");
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof value));
}
// A default T when the job could not be run or gave something else.
template <class T>
T inFreshProcess(const char* job, const QStringList& args) {
    static_assert(std::is_trivially_copyable_v<T>, "handed over as bytes");
    T answer{};
    const QByteArray bytes = runInFreshProcess(job, args);
    if (bytes.size() == int(sizeof answer)) std::memcpy(&answer, bytes.constData(), sizeof answer);
    return answer;
}

// What poppler's pdfinfo reads of a PDF under `field` ("Title", "Pages",
// ...), UTF-8; empty when the file or the field is not there.
QString pdfInfo(const QString& path, const QString& field);
// The pages of a PDF as pdfinfo counts them; -1 when it cannot.
int pdfPageCount(const QString& path);

// Writes bytes into a file, creating folders as needed.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Each row of a query result as one text, its fields joined by "|"; a null
// field as nullText. A template over the result type, so that this library
// needs no database.
template <typename Rows>
QStringList rowTexts(const Rows& rows, const QString& nullText = QString()) {
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList fields;
        for (int f = 0; f < rows.fieldCount(); ++f) {
            const auto v = rows.valueAt(r, f);
            fields << (v.isNull() ? nullText : v.toString());
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// The texts of the messages a test's answerer recorded, in order.
QStringList messageTexts(const QList<ui::ShownMessage>& shown);

// For as long as the object lives, the lines written through the program's
// logging categories (velmora.*) are kept here as "category: text" instead
// of going to standard error; other messages go on as before. One at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const QStringList& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    void append(const QString& line) { lines_ << line; }
private:
    QStringList lines_;
};

} // namespace velmora::test
