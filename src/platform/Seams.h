#pragma once
// Process-wide state, all on one list. Everything the program keeps for the
// whole process is a Seam (or a seams::Window), made once where it is used,
// which puts itself on the list; seams::resetAll() puts every one back to
// its start. What is on the list:
//
//   TestSeam  what a test puts in place of the desktop (a printer lookup, a
//             clock, the answers to the message box, ...); the program never
//             sets one, tests set them through each folder's setter;
//   Slot      a window of an upper folder, filled by the composition root;
//   State     what the program itself keeps from one command to the next:
//             shared variables and flags, the section key, the message box's
//             answers, caches, the long-lived layouts, the school data;
//   Window    a window made once and kept (MainForm, InfoMain, the register,
//             ...): the reset deletes it.
//
// The tests reset them all at once: the test main does after every test,
// and then checks that each is back at its start. A mutable global or static
// of the program that is not on the list fails the test `statics`
// (tests/Statics.py), which reads the libraries' symbols; its short allow
// list names what is no state a test could see.
//
// The list holds the seams of the libraries a program links, made before
// main() runs (or on first use, for a seam inside a function).
#include <QPointer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace velmora::seams {

enum class Kind { TestSeam, Slot, State, Window };

struct Entry {
    const void* owner;
    const char* name;
    Kind kind;
    int phase; // 0 windows, 1 state reset by its own routine, 2 plain values
    std::function<void()> reset;
    std::function<bool()> atStart; // back where it started
};

inline std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

// Every seam back to its start: the windows first, then the state reset by
// its own routine, then the plain values, since closing a window or a
// connection may touch other seams and putting a value back touches nothing.
inline void resetAll() {
    const std::vector<Entry> entries = registry(); // a reset may make a seam
    for (int phase = 0; phase < 3; ++phase)
        for (const Entry& e : entries)
            if (e.phase == phase) e.reset();
}

// The names of the seams of one kind, in the order they were made.
inline QStringList names(Kind kind) {
    QStringList out;
    for (const Entry& e : registry())
        if (e.kind == kind) out << QString::fromLatin1(e.name);
    return out;
}

// The names of the seams that are not at their start (after resetAll(): the
// ones its reset could not put back).
inline QStringList notAtStart() {
    QStringList out;
    for (const Entry& e : registry())
        if (!e.atStart()) out << QString::fromLatin1(e.name);
    return out;
}

template <class T>
class Seam {
public:
    // A value put back to `initial` by the reset.
    explicit Seam(const char* name, T initial = T(), Kind kind = Kind::TestSeam) : value_(initial) {
        add(name, kind, 2, [this, initial] { value_ = initial; }, [this] { return !changed_; });
    }
    // State put back by its own routine (a cache emptied, a connection
    // closed), whose `atStart` tells whether it is back at its start; `args`
    // make the value.
    template <class... A>
    Seam(const char* name, Kind kind, std::function<void(T&)> reset, std::function<bool(const T&)> atStart, A&&... args)
        : value_(std::forward<A>(args)...) {
        add(name, kind, kind == Kind::Window ? 0 : 1, [this, reset] { reset(value_); },
            [this, atStart] { return atStart(value_); });
    }
    ~Seam() {
        auto& r = registry();
        r.erase(std::remove_if(r.begin(), r.end(), [this](const Entry& e) { return e.owner == this; }), r.end());
    }
    Seam(const Seam&) = delete;
    // Takes the other's value (a = b = false), not its place on the list.
    Seam& operator=(const Seam& other) {
        set(other.value_);
        return *this;
    }

    const T& get() const { return value_; }
    T& get() {
        changed_ = true;
        return value_;
    }
    void set(T value) {
        changed_ = true;
        value_ = std::move(value);
    }

    // Used as the variable it holds.
    operator const T&() const { return value_; }
    Seam& operator=(T value) {
        set(std::move(value));
        return *this;
    }
    template <class U>
    Seam& operator+=(const U& more) {
        get() += more;
        return *this;
    }
    const T* operator->() const { return &value_; }
    T* operator->() { return &get(); }
    template <class I>
    decltype(auto) operator[](const I& index) const {
        return value_[index];
    }
    template <class I>
    decltype(auto) operator[](const I& index) {
        return get()[index];
    }

private:
    void add(const char* name, Kind kind, int phase, std::function<void()> reset, std::function<bool()> atStart) {
        registry().push_back({this, name, kind, phase,
                              [this, reset = std::move(reset)] {
                                  reset();
                                  changed_ = false;
                              },
                              std::move(atStart)});
    }

    T value_;
    bool changed_ = false;
};

// A window made once and kept: the reset deletes it (its destructor lets
// go of it here too).
template <class W>
class Window {
public:
    explicit Window(const char* name)
        : window_(
              name, Kind::Window, [](QPointer<W>& w) { delete w.data(); },
              [](const QPointer<W>& w) { return w.isNull(); }) {}

    W* get() const { return window_.get().data(); }
    operator W*() const { return get(); }
    W* operator->() const { return get(); }
    Window& operator=(W* window) {
        window_.set(window);
        return *this;
    }

private:
    Seam<QPointer<W>> window_;
};

} // namespace velmora::seams
