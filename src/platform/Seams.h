#pragma once
// Process-wide seams: what a test puts in place of the desktop (a printer
// lookup, a clock, the answers to the message box, ...) and the slots the
// composition root fills with the windows of the upper folders. Every one is
// a Seam, made once for the whole process where it is used, which puts
// itself on one list; seams::resetAll() puts every seam on the list back to
// what it held when it was made: the desktop's behaviour, an empty slot. The
// program never sets a test seam; tests set them through each folder's
// setter and reset them all at once (the test main does after every test).
//
// The list holds the seams of the libraries a program links, made before
// main() runs (or on first use, for a seam inside a function).
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace velmora::seams {

enum class Kind {
    TestSeam, // a desktop service or setting a test replaces
    Slot      // a window of an upper folder, filled by the composition root
};

struct Entry {
    const char* name;
    Kind kind;
    std::function<void()> reset;
};

inline std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

// Every seam back to what it held when it was made.
inline void resetAll() {
    for (const Entry& e : registry()) e.reset();
}

// The names of the seams of one kind, in the order they were made.
inline QStringList names(Kind kind) {
    QStringList out;
    for (const Entry& e : registry())
        if (e.kind == kind) out << QString::fromLatin1(e.name);
    return out;
}

template <class T>
class Seam {
public:
    explicit Seam(const char* name, T initial = T(), Kind kind = Kind::TestSeam)
        : initial_(initial), value_(std::move(initial)) {
        registry().push_back({name, kind, [this] { value_ = initial_; }});
    }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    const T& get() const { return value_; }
    T& get() { return value_; }
    void set(T value) { value_ = std::move(value); }
    void reset() { value_ = initial_; }

private:
    const T initial_;
    T value_;
};

} // namespace velmora::seams
