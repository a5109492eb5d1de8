#pragma once
// Switching the keyboard to a US layout when the program ends (and to an
// Arabic one while typing into the label editor), without
// touching the user's keyboard configuration: under X11, when a US group is
// among the groups the user configured, that group is locked (made the
// active one); otherwise nothing happens. The configuration itself is never
// replaced or reset (no setxkbmap, no new keymap).
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora::desktop {

class KeyboardLayout {
public:
    // Activates the user's US group when there is one. Returns true when a
    // group was locked. Never throws; without X11 it does nothing.
    static bool selectUsLayout();

    // The layout of each group from the keymap's symbols name, e.g.
    // "pc+us+ara:2+inet(evdev)+group(alt_shift_toggle)" gives {"us", "ara"}.
    // A group that the name does not mention is an empty text.
    static QStringList layoutsOfSymbols(const QString& symbolsName);

    // The first group that is a US one: its layout is "us" or a variant
    // "us(...)", or (when the layouts are not known) its description starts
    // with "English (US" or "English (United States". -1 when none is.
    static int usGroupIndex(const QStringList& layouts, const QStringList& descriptions);

    // Activates the user's Arabic group when there is one (typing into the
    // label editor's boxes); the same rules: nothing is configured or reset.
    static bool selectArabicLayout();
    // The first group whose layout is "ara" or a variant "ara(...)", or
    // (layouts unknown) whose description starts with "Arabic". -1 when none is.
    static int arabicGroupIndex(const QStringList& layouts, const QStringList& descriptions);
    // Replaces what selectArabicLayout does; empty restores the X11 switch.
    static void setArabicSwitcher(std::function<bool()> switcher);

    // Replaces what selectUsLayout does (tests record the call instead).
    // An empty function restores the X11 switch.
    static void setSwitcher(std::function<bool()> switcher);
};

} // namespace velmora::desktop
