#include "platform/desktop/KeyboardLayout.h"
#include "platform/Seams.h"
#include "platform/log/Log.h"

#include <QByteArray>
#include <QRegularExpression>

#if defined(__linux__) && __has_include(<X11/XKBlib.h>) && __has_include(<dlfcn.h>)
#define VELMORA_HAVE_XKB 1
#include <X11/XKBlib.h>
#include <X11/extensions/XKBstr.h>
#include <dlfcn.h>
#endif

namespace velmora::desktop {

namespace {

std::function<bool()>& arabicSwitcher() {
    static seams::Seam<std::function<bool()>> seam("desktop: Arabic keyboard switcher");
    return seam.get();
}

std::function<bool()>& switcher() {
    static seams::Seam<std::function<bool()>> seam("desktop: US keyboard switcher");
    return seam.get();
}

// Symbol files that add options to a keymap, not layouts of a group.
bool isOptionFile(const QString& name) {
    static const QStringList options = {
        QStringLiteral("pc"),      QStringLiteral("inet"),      QStringLiteral("group"),
        QStringLiteral("compose"), QStringLiteral("level3"),    QStringLiteral("level5"),
        QStringLiteral("ctrl"),    QStringLiteral("capslock"),  QStringLiteral("altwin"),
        QStringLiteral("terminate"), QStringLiteral("keypad"),  QStringLiteral("kpdl"),
        QStringLiteral("nbsp"),    QStringLiteral("shift"),     QStringLiteral("lv3"),
        QStringLiteral("eurosign"), QStringLiteral("rupeesign"), QStringLiteral("caps"),
        QStringLiteral("grp"),     QStringLiteral("srvr_ctrl"), QStringLiteral("japan"),
        QStringLiteral("korean"),  QStringLiteral("mod_led"),   QStringLiteral("numpad"),
        QStringLiteral("evdev"),   QStringLiteral("xfree86"),   QStringLiteral("apple"),
    };
    QString base = name;
    const int paren = base.indexOf(QLatin1Char('('));
    if (paren >= 0) base.truncate(paren);
    return options.contains(base);
}

#ifdef VELMORA_HAVE_XKB

// libX11 is loaded when it is needed, so the program starts and ends the same
// way on a machine (or a test run) without X11.
struct X11 {
    using OpenDisplay = Display* (*)(const char*);
    using CloseDisplay = int (*)(Display*);
    using Flush = int (*)(Display*);
    using AllocKeyboard = XkbDescPtr (*)();
    using FreeKeyboard = void (*)(XkbDescPtr, unsigned int, Bool);
    using GetNames = Status (*)(Display*, unsigned int, XkbDescPtr);
    using GetControls = Status (*)(Display*, unsigned long, XkbDescPtr);
    using LockGroup = Bool (*)(Display*, unsigned int, unsigned int);
    using GetAtomName = char* (*)(Display*, Atom);
    using Free = int (*)(void*);

    void* lib = nullptr;
    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    Flush flush = nullptr;
    AllocKeyboard allocKeyboard = nullptr;
    FreeKeyboard freeKeyboard = nullptr;
    GetNames getNames = nullptr;
    GetControls getControls = nullptr;
    LockGroup lockGroup = nullptr;
    GetAtomName getAtomName = nullptr;
    Free free = nullptr;

    bool load() {
        lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return false;
        openDisplay = reinterpret_cast<OpenDisplay>(dlsym(lib, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(lib, "XCloseDisplay"));
        flush = reinterpret_cast<Flush>(dlsym(lib, "XFlush"));
        allocKeyboard = reinterpret_cast<AllocKeyboard>(dlsym(lib, "XkbAllocKeyboard"));
        freeKeyboard = reinterpret_cast<FreeKeyboard>(dlsym(lib, "XkbFreeKeyboard"));
        getNames = reinterpret_cast<GetNames>(dlsym(lib, "XkbGetNames"));
        getControls = reinterpret_cast<GetControls>(dlsym(lib, "XkbGetControls"));
        lockGroup = reinterpret_cast<LockGroup>(dlsym(lib, "XkbLockGroup"));
        getAtomName = reinterpret_cast<GetAtomName>(dlsym(lib, "XGetAtomName"));
        free = reinterpret_cast<Free>(dlsym(lib, "XFree"));
        return openDisplay && closeDisplay && flush && allocKeyboard && freeKeyboard && getNames && getControls &&
               lockGroup && getAtomName && free;
    }
    ~X11() {
        if (lib) dlclose(lib);
    }

    QString atomName(Display* dpy, Atom atom) {
        if (atom == 0) return {};
        char* raw = getAtomName(dpy, atom);
        if (!raw) return {};
        const QString text = QString::fromUtf8(raw);
        free(raw);
        return text;
    }
};

using GroupPicker = int (*)(const QStringList& layouts, const QStringList& descriptions);

// Locks the first configured group that `pick` chooses; the configuration
// itself is left as it is.
bool lockGroupOnX11(GroupPicker pick) {
    if (qgetenv("DISPLAY").isEmpty()) return false;
    X11 x;
    if (!x.load()) return false;
    Display* dpy = x.openDisplay(nullptr);
    if (!dpy) return false;
    bool locked = false;
    XkbDescPtr desc = x.allocKeyboard();
    if (desc) {
        if (x.getNames(dpy, XkbGroupNamesMask | XkbSymbolsNameMask, desc) == Success && desc->names) {
            int groups = XkbNumKbdGroups;
            if (x.getControls(dpy, XkbGroupsWrapMask, desc) == Success && desc->ctrls && desc->ctrls->num_groups > 0)
                groups = qMin<int>(desc->ctrls->num_groups, XkbNumKbdGroups);
            QStringList descriptions;
            for (int g = 0; g < groups; ++g) descriptions << x.atomName(dpy, desc->names->groups[g]);
            QStringList layouts = KeyboardLayout::layoutsOfSymbols(x.atomName(dpy, desc->names->symbols));
            while (layouts.size() > groups) layouts.removeLast();
            const int group = pick(layouts, descriptions);
            if (group >= 0) {
                locked = x.lockGroup(dpy, XkbUseCoreKbd, unsigned(group));
                x.flush(dpy);
            }
        }
        x.freeKeyboard(desc, 0, True);
    }
    x.closeDisplay(dpy);
    return locked;
}

#else

using GroupPicker = int (*)(const QStringList&, const QStringList&);
bool lockGroupOnX11(GroupPicker) { return false; }

#endif

} // namespace

QStringList KeyboardLayout::layoutsOfSymbols(const QString& symbolsName) {
    QStringList layouts;
    bool firstTaken = false;
    for (const QString& part : symbolsName.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        int group = 0;
        const int colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            group = name.mid(colon + 1).toInt();
            name.truncate(colon);
        }
        if (isOptionFile(name)) continue;
        if (group <= 0) {
            if (firstTaken) continue;
            group = 1;
            firstTaken = true;
        }
        if (group > 4) continue;
        while (layouts.size() < group) layouts << QString();
        layouts[group - 1] = name;
    }
    return layouts;
}

int KeyboardLayout::usGroupIndex(const QStringList& layouts, const QStringList& descriptions) {
    static const QRegularExpression usLayout(QStringLiteral("^us(\\(.*\\))?$"));
    const int groups = qMax(layouts.size(), descriptions.size());
    for (int g = 0; g < groups; ++g) {
        const QString layout = layouts.value(g);
        if (!layout.isEmpty()) {
            if (usLayout.match(layout).hasMatch()) return g;
            continue;
        }
        // The layout of this group is not known: go by its description.
        const QString d = descriptions.value(g);
        if (d.startsWith(QLatin1String("English (US")) || d.startsWith(QLatin1String("English (United States")))
            return g;
    }
    return -1;
}

bool KeyboardLayout::selectUsLayout() {
    if (switcher()) {
        try {
            return switcher()();
        } catch (...) {
            log::failure(lcDesktop(), QStringLiteral("switching to the US keyboard layout"), log::currentReason());
            return false;
        }
    }
    return lockGroupOnX11(&KeyboardLayout::usGroupIndex);
}

int KeyboardLayout::arabicGroupIndex(const QStringList& layouts, const QStringList& descriptions) {
    static const QRegularExpression arabicLayout(QStringLiteral("^ara(\\(.*\\))?$"));
    const int groups = qMax(layouts.size(), descriptions.size());
    for (int g = 0; g < groups; ++g) {
        const QString layout = layouts.value(g);
        if (!layout.isEmpty()) {
            if (arabicLayout.match(layout).hasMatch()) return g;
            continue;
        }
        if (descriptions.value(g).startsWith(QLatin1String("Arabic"))) return g;
    }
    return -1;
}

bool KeyboardLayout::selectArabicLayout() {
    if (arabicSwitcher()) {
        try {
            return arabicSwitcher()();
        } catch (...) {
            log::failure(lcDesktop(), QStringLiteral("switching to the Arabic keyboard layout"), log::currentReason());
            return false;
        }
    }
    return lockGroupOnX11(&KeyboardLayout::arabicGroupIndex);
}

void KeyboardLayout::setArabicSwitcher(std::function<bool()> s) { arabicSwitcher() = std::move(s); }

void KeyboardLayout::setSwitcher(std::function<bool()> s) { switcher() = std::move(s); }

} // namespace velmora::desktop
