#pragma once
// The catch around every routine Qt calls: a slot, a lambda connected to a
// signal, a timer's or a posted call, an event handler, a delegate's paint.
// Qt's event and signal code is not written for exceptions, so nothing may
// leave such a routine by an exception: what the routine does not handle
// itself is caught where it is raised, logged on one line through the
// category of the folder ("<what> failed: <reason>") and told to the user
// with a lead and the reason, and the program goes on.
//
//     connect(b, &QPushButton::clicked, this, ui::guard(lcApp(), "Command1_Click", [this] { Command1_Click(); }));
//
//     void X::closeEvent(QCloseEvent* event) {
//         ui::guarded(lcApp(), "X::closeEvent", [&] { ...; QWidget::closeEvent(event); });
//     }
//
// A routine that handles its failures itself (telling them in its own
// words) still runs inside the guard: the guard only sees what escapes it.
//
// This is the only way the program hands Qt a routine: the test
// `qt_callbacks` (tests/QtCallbacks.py) fails on a lambda, a member
// function, a function or a routine held in a variable handed to Qt (or to
// anything but the program and the standard library) any other way, and on
// a slot or an override of Qt's virtual functions whose body is not one
// guarded run.
#include "platform/log/Log.h"

#include <QString>

#include <type_traits>
#include <utility>

namespace velmora::ui {

// Whether the user is told, at once, or the failure only logged: a paint
// event comes back whenever the window is uncovered, and a window opened
// from it would bring it back at once; and the message box cannot tell a
// failure of its own.
enum class Tell { Now, Never };

// The lead of a failure the routine did not foresee:
// "تعذر إكمال العملية، ولم يتوقف البرنامج".
const QString& unforeseenLead();

namespace detail {
// Logs the exception in flight and tells it unless Tell::Never (title
// "تنبيه", the lead, a line break and the reason; `lead` null:
// unforeseenLead()). Throws nothing: a failure to tell is logged in its
// turn. Only inside a catch block.
void caught(const QLoggingCategory& category, const char* what, const QString* lead, Tell tell) noexcept;
} // namespace detail

// Runs `body`; true when it returned, false when it threw (the failure then
// logged and told).
template <class F>
bool guarded(const QLoggingCategory& category, const char* what, F&& body, Tell tell = Tell::Now) noexcept {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        detail::caught(category, what, nullptr, tell);
        return false;
    }
}

// For a routine that returns a value to Qt (an event filter's "handled"):
// the body's value, or `fallback` when it threw.
template <class R, class F>
R guardedOr(R fallback, const QLoggingCategory& category, const char* what, F&& body, Tell tell = Tell::Now) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        detail::caught(category, what, nullptr, tell);
        return fallback;
    }
}

// A routine as Qt calls it (connect, QTimer::singleShot, invokeMethod), run
// through guarded(). It takes the arguments the routine takes, so a signal
// with more arguments connects as it would to the routine itself. `what`
// names the routine in the log line and must live as long as the program
// (a string literal).
template <class F>
class Guarded {
public:
    Guarded(const QLoggingCategory& category, const char* what, QString lead, F body)
        : category_(&category), what_(what), lead_(std::move(lead)), body_(std::move(body)) {}

    template <class... A>
    auto operator()(A&&... args) const -> decltype(void(std::declval<const F&>()(std::forward<A>(args)...))) {
        try {
            body_(std::forward<A>(args)...);
        } catch (...) {
            detail::caught(*category_, what_, lead_.isNull() ? nullptr : &lead_, Tell::Now);
        }
    }

private:
    const QLoggingCategory* category_;
    const char* what_;
    QString lead_; // null: unforeseenLead()
    F body_;
};

template <class F>
Guarded<std::decay_t<F>> guard(const QLoggingCategory& category, const char* what, F&& body) {
    return Guarded<std::decay_t<F>>(category, what, QString(), std::forward<F>(body));
}

// The same, told with a lead of its own ("تعذر تحميل أسماء طلاب الفصل").
template <class F>
Guarded<std::decay_t<F>> guard(const QLoggingCategory& category, const char* what, const QString& lead, F&& body) {
    return Guarded<std::decay_t<F>>(category, what, lead, std::forward<F>(body));
}

// A member routine of `object` (connect(b, &QPushButton::clicked, this,
// ui::guard(lcApp(), "OpenFile::Command1_Click", this, &OpenFile::Command1_Click))).
template <class C, class M>
class MemberCall {
public:
    MemberCall(C* object, M member) : object_(object), member_(member) {}
    template <class... A>
    auto operator()(A&&... args) const -> decltype(void((std::declval<C*>()->*std::declval<M>())(std::forward<A>(args)...))) {
        (object_->*member_)(std::forward<A>(args)...);
    }

private:
    C* object_;
    M member_;
};

template <class C, class M>
Guarded<MemberCall<C, M>> guard(const QLoggingCategory& category, const char* what, C* object, M member) {
    return Guarded<MemberCall<C, M>>(category, what, QString(), MemberCall<C, M>(object, member));
}

} // namespace velmora::ui
