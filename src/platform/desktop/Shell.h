#pragma once
// Small services of the desktop shell: opening a web address or file in the
// user's default program, and the system beep.
#include <QString>
#include <functional>

namespace velmora::desktop {

using UrlOpener = std::function<void(const QString&)>;

// Opens the address (a web address or a file path) with the user's default
// program. An empty or blank address is ignored. An address that nothing
// opens is logged (velmora.desktop); the caller is not told.
void openUrl(const QString& address);

// Replaces the way openUrl opens addresses (tests record them instead).
// An empty function restores the default (QDesktopServices::openUrl).
void setUrlOpener(UrlOpener opener);

// Opens a local file with the desktop's default application for its kind.
// Returns false when nothing could be started to open it.
using FileOpener = std::function<bool(const QString&)>;
bool openFile(const QString& path);
// Replaces the way openFile opens files (tests answer instead). An empty
// function restores the default (QDesktopServices::openUrl).
void setFileOpener(FileOpener opener);

// The platform's beep, or the replacement set below.
void beep();

// Replaces the beep (tests count beeps instead). An empty function restores
// the platform's beep.
using Beeper = std::function<void()>;
void setBeeper(Beeper beeper);

} // namespace velmora::desktop
