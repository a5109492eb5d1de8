#pragma once
// Helpers shared by every test executable.
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace velmora::test {

// Points VELMORA_HOME at a new empty temporary folder for as long as the
// object lives, and restores the previous value afterwards.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const;
private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Folder of the committed fixtures (tests/fixtures).
QString fixturesDir();
QString fixture(const QString& name);

// Writes bytes into a file, creating folders as needed.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace velmora::test
