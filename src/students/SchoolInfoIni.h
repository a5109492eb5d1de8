#pragma once
// SchoolInfo.ini, the class-list file in the program folder: a first line
// with the school, then one class entry per line. Lines end with CR LF and
// the text is in the Arabic Windows code page (windows-1256), so the file
// reads the same where it came from. Writes replace the file atomically.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::students {

class SchoolInfoIni {
public:
    // The school line a fresh file starts with when no school name is known.
    static const QString DefaultSchoolLine; // "الإدارة:المدرسة:1433-1434"

    // <program folder>/SchoolInfo.ini
    static QString filePath();
    // The school name, or DefaultSchoolLine when it is empty.
    static QString schoolLineFor(const QString& schoolName);

    // The main window's delete-all-classes command: the file afresh with the
    // school line alone (the school name, or the default line when empty).
    static bool writeSchoolLine(const QString& schoolName, QString* error = nullptr);
    // The editor's save: keeps the file's first line exactly as it is (a
    // missing or empty file gets the school line of schoolName) and writes
    // the class entries after it.
    static bool saveClassLines(const QStringList& classEntries, const QString& schoolName,
                               QString* error = nullptr);

    // windows-1256 text of the given string (characters the code page lacks
    // become "?"), and back.
    static QByteArray encode(const QString& text);
    static QString decode(const QByteArray& bytes);

private:
    static bool writeFile(const QByteArray& firstLine, const QStringList& classEntries, QString* error);
};

} // namespace velmora::students
