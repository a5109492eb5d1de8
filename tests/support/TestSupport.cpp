#include "TestSupport.h"

#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace velmora::test {

ScopedHome::ScopedHome() {
    const char* prev = std::getenv("VELMORA_HOME");
    hadPrevious_ = prev != nullptr;
    if (prev) previous_ = prev;
    qputenv("VELMORA_HOME", dir_.path().toUtf8());
}

ScopedHome::~ScopedHome() {
    if (hadPrevious_) qputenv("VELMORA_HOME", previous_);
    else qunsetenv("VELMORA_HOME");
}

QString ScopedHome::file(const QString& relative) const {
    return QDir(dir_.path()).filePath(relative);
}

QString fixturesDir() {
    const QByteArray env = qgetenv("VELMORA_FIXTURES");
    if (!env.isEmpty()) return QString::fromUtf8(env);
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures");
}

QString fixture(const QString& name) { return QDir(fixturesDir()).filePath(name); }

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QStringList messageTexts(const QList<ui::ShownMessage>& shown) {
    QStringList out;
    for (const ui::ShownMessage& m : shown) out << m.text;
    return out;
}

} // namespace velmora::test
