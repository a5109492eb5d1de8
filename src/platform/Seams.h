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
// and then checks that each is back at its start, by its value: a value
// equal to the one it was made with (a routine: empty as it was made), or
// what the seam's own check says for one reset by a routine of its own. A
// mutable global or static of the program that is not on the list fails the
// test `statics` (tests/Statics.py), which reads the built objects' symbols;
// its short allow list names what is no state a test could see.
//
// The list holds the seams of the libraries a program links, made before
// main() runs (or on first use, for a seam inside a function).
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora::seams {

namespace detail {

// Whether a seam's value is the one it started with: Yes, No, or Unknown
// for a type that cannot be compared (a class of the program without ==);
// such a seam counts as changed from the moment it is reached for writing.
enum class Same { Yes, No, Unknown };

inline Same both(Same a, Same b) {
    if (a == Same::No || b == Same::No) return Same::No;
    return a == Same::Unknown || b == Same::Unknown ? Same::Unknown : Same::Yes;
}

template <class T, class = void>
struct HasEqual : std::false_type {};
template <class T>
struct HasEqual<T, std::void_t<decltype(bool(std::declval<const T&>() == std::declval<const T&>()))>>
    : std::true_type {};

// Templates whose == is declared for any element and compiles only for
// some: compared element by element instead.
template <class T>
struct Shape {
    static constexpr int value = 0;
};
template <class R, class... A>
struct Shape<std::function<R(A...)>> {
    static constexpr int value = 1; // a routine
};
template <class U, class Al>
struct Shape<std::vector<U, Al>> {
    static constexpr int value = 2; // a sequence
};
template <class U>
struct Shape<QList<U>> {
    static constexpr int value = 2;
};
template <class U, std::size_t N>
struct Shape<std::array<U, N>> {
    static constexpr int value = 2;
};
template <class A, class B>
struct Shape<std::pair<A, B>> {
    static constexpr int value = 3; // a pair
};
template <class U, class D>
struct Shape<std::unique_ptr<U, D>> {
    static constexpr int value = 4; // a pointer
};
template <class U>
struct Shape<std::shared_ptr<U>> {
    static constexpr int value = 4;
};
template <class U>
struct Shape<QPointer<U>> {
    static constexpr int value = 4;
};

// Stands for any field in a brace initialiser, to count a struct's fields.
struct AnyField {
    template <class U>
    operator U() const;
};
template <class T, class... F>
auto bracesTake(int) -> decltype(T{std::declval<F>()...}, std::true_type{});
template <class T, class... F>
std::false_type bracesTake(...);
template <class T, class... F>
constexpr std::size_t fieldCount() {
    if constexpr (sizeof...(F) < 7 && decltype(bracesTake<T, F..., AnyField>(0))::value)
        return fieldCount<T, F..., AnyField>();
    else
        return sizeof...(F);
}

template <class T>
Same same(const T& a, const T& b);

// A plain struct (a set of routines), field by field.
template <class T>
Same sameFields(const T& a, const T& b) {
    constexpr std::size_t n = fieldCount<T>();
    if constexpr (n == 1) {
        const auto& [a1] = a;
        const auto& [b1] = b;
        return same(a1, b1);
    } else if constexpr (n == 2) {
        const auto& [a1, a2] = a;
        const auto& [b1, b2] = b;
        return both(same(a1, b1), same(a2, b2));
    } else if constexpr (n == 3) {
        const auto& [a1, a2, a3] = a;
        const auto& [b1, b2, b3] = b;
        return both(both(same(a1, b1), same(a2, b2)), same(a3, b3));
    } else if constexpr (n == 4) {
        const auto& [a1, a2, a3, a4] = a;
        const auto& [b1, b2, b3, b4] = b;
        return both(both(same(a1, b1), same(a2, b2)), both(same(a3, b3), same(a4, b4)));
    } else if constexpr (n == 5) {
        const auto& [a1, a2, a3, a4, a5] = a;
        const auto& [b1, b2, b3, b4, b5] = b;
        return both(both(both(same(a1, b1), same(a2, b2)), both(same(a3, b3), same(a4, b4))), same(a5, b5));
    } else if constexpr (n == 6) {
        const auto& [a1, a2, a3, a4, a5, a6] = a;
        const auto& [b1, b2, b3, b4, b5, b6] = b;
        return both(both(both(same(a1, b1), same(a2, b2)), both(same(a3, b3), same(a4, b4))),
                    both(same(a5, b5), same(a6, b6)));
    } else {
        return Same::Unknown;
    }
}

template <class T>
Same same(const T& a, const T& b) {
    constexpr int kind = Shape<T>::value;
    if constexpr (kind == 1) {
        // Two routines cannot be compared; a routine is at its start when it
        // is empty as it started.
        return bool(a) == bool(b) ? Same::Yes : Same::No;
    } else if constexpr (kind == 2) {
        if (a.size() != b.size()) return Same::No;
        Same out = Same::Yes;
        for (std::size_t i = 0; i < std::size_t(a.size()); ++i) out = both(out, same(a[i], b[i]));
        return out;
    } else if constexpr (kind == 3) {
        return both(same(a.first, b.first), same(a.second, b.second));
    } else if constexpr (kind == 4) {
        return a.get() == b.get() ? Same::Yes : Same::No;
    } else if constexpr (std::is_scalar_v<T> || HasEqual<T>::value) {
        return a == b ? Same::Yes : Same::No;
    } else if constexpr (std::has_unique_object_representations_v<T>) {
        return std::memcmp(&a, &b, sizeof(T)) == 0 ? Same::Yes : Same::No; // plain numbers, no padding
    } else if constexpr (std::is_aggregate_v<T>) {
        return sameFields(a, b);
    } else {
        return Same::Unknown;
    }
}

} // namespace detail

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

// The names of the seams that are not at their start: before resetAll(),
// the ones set since the last; after it, the ones its reset could not put
// back.
inline QStringList notAtStart() {
    QStringList out;
    for (const Entry& e : registry())
        if (!e.atStart()) out << QString::fromLatin1(e.name);
    return out;
}

template <class T>
class Seam {
public:
    // A value put back to `initial` by the reset; back at its start when
    // it is the same as `initial` again (a value of a class that cannot be
    // compared: when it was not reached for writing since).
    explicit Seam(const char* name, T initial = T(), Kind kind = Kind::TestSeam) : value_(initial) {
        add(name, kind, 2, [this, initial] { value_ = initial; },
            [this, initial] {
                const detail::Same same = detail::same(static_cast<const T&>(value_), initial);
                return same == detail::Same::Unknown ? !changed_ : same == detail::Same::Yes;
            });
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
    bool changed_ = false; // reached for writing since the last reset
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
