#include "platform/desktop/Shell.h"
#include "platform/Seams.h"
#include "platform/log/Log.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace velmora::desktop {

namespace {
UrlOpener& opener() {
    static seams::Seam<UrlOpener> seam("desktop: URL opener");
    return seam.get();
}
} // namespace

void openUrl(const QString& address) {
    if (address.trimmed().isEmpty()) return;
    if (opener()) {
        opener()(address);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(address.trimmed())))
        log::failure(lcDesktop(), QStringLiteral("opening %1").arg(address.trimmed()),
                     QStringLiteral("no program on this computer opens it"));
}

void setUrlOpener(UrlOpener newOpener) { opener() = std::move(newOpener); }

namespace {
FileOpener& fileOpener() {
    static seams::Seam<FileOpener> seam("desktop: file opener");
    return seam.get();
}
Beeper& beeper() {
    static seams::Seam<Beeper> seam("desktop: beep");
    return seam.get();
}
} // namespace

bool openFile(const QString& path) {
    if (path.isEmpty()) return false;
    if (fileOpener()) return fileOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setFileOpener(FileOpener opener) { fileOpener() = std::move(opener); }

void beep() {
    if (beeper()) {
        beeper()();
        return;
    }
    QApplication::beep();
}

void setBeeper(Beeper newBeeper) { beeper() = std::move(newBeeper); }

} // namespace velmora::desktop
