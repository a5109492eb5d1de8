// A small library for the check of process-wide state (tests/Statics.py):
// one global or static of each kind it must refuse, in and out of the
// program's namespaces, and the kinds it must let pass.
#include "platform/Seams.h"

#include <QGlobalStatic>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <QStringList>

Q_LOGGING_CATEGORY(lcFixture, "velmora.fixture")                        // Qt's logging category

namespace velmora::fixture {

int Counter = 0;                                                         // refused: a mutable global
const char* Names[] = {"a", "b"};                                        // refused: its pointers can change
const QString Title = QStringLiteral("كشف");                             // a constant
const char* const Kinds[] = {"a", "b"};                                  // a constant
seams::Seam<bool> Flag("fixture: flag", false, seams::Kind::State);     // on the list

namespace {
QString lastName; // refused: mutable, though only this file reaches it
} // namespace

Q_GLOBAL_STATIC(QStringList, chosenSheets)                               // refused: Qt's global static
Q_GLOBAL_STATIC(const QString, sheetTitle, QStringLiteral("كشف"))        // a constant

struct Registry {
    static int count;          // refused: a static member
    static inline QString kept; // refused: an inline static member
};
int Registry::count = 0;

QString& name() { return lastName; }

QString& kept() {
    static QString text; // refused: a function's static
    return text;
}

const QStringList& kinds() {
    static const QStringList all = {QStringLiteral("a")}; // a constant, built on first use
    return all;
}

int& counted() {
    static seams::Seam<int> count("fixture: count", 0, seams::Kind::State); // on the list
    return count.get();
}

QMutex& lock() {
    static QMutex mutex; // no state
    return mutex;
}

int used() {
    return Registry::count + int(Registry::kept.size()) + int(chosenSheets->size()) + int(sheetTitle->size());
}

} // namespace velmora::fixture

// Outside the program's namespaces.
int gOpenWindows = 0; // refused

extern "C" {
int velmoraLastError = 0; // refused
}

namespace {
QStringList recentFiles; // refused
} // namespace

thread_local int tCalls = 0; // refused

QStringList& recent() {
    static QStringList shown; // refused
    ++tCalls;
    return recentFiles.isEmpty() ? shown : recentFiles;
}
