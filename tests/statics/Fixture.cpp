// A small library for the check of process-wide state (tests/Statics.py):
// one global or static of each kind it must refuse, and the kinds it must
// let pass.
#include "platform/Seams.h"

#include <QMutex>
#include <QString>

namespace velmora::fixture {

int Counter = 0;                                                         // refused: a mutable global
const char* Names[] = {"a", "b"};                                        // refused: its pointers can change
const QString Title = QStringLiteral("كشف");                             // a constant
const char* const Kinds[] = {"a", "b"};                                  // a constant
seams::Seam<bool> Flag("fixture: flag", false, seams::Kind::State);     // on the list

namespace {
QString lastName; // refused: mutable, though only this file reaches it
} // namespace

QString& name() { return lastName; }

QString& kept() {
    static QString text; // refused: a function's static
    return text;
}

int& counted() {
    static seams::Seam<int> count("fixture: count", 0, seams::Kind::State); // on the list
    return count.get();
}

QMutex& lock() {
    static QMutex mutex; // no state
    return mutex;
}

} // namespace velmora::fixture
