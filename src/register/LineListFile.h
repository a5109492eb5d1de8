#pragma once
// The register's two small text files in the program folder, the behaviour
// codes (ClassifiStudents.ini) and the named dates (dates.ini): one item a
// line. They are read as windows-1256, or as UTF-8 when the bytes are valid
// UTF-8, with CR LF or LF line ends; they are written as windows-1256 with
// CR LF through a temporary file, so a failed save leaves the old file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora::reg {

// The lines of a file's bytes (no line for the end of the last line).
QStringList decodeLines(const QByteArray& bytes);
// The bytes of lines, each ended by CR LF (characters the code page lacks
// become "?").
QByteArray encodeLines(const QStringList& lines);

// The lines of a file; a missing file has none (no failure). A file that is
// there but cannot be read has none either: the reason goes into `error`
// and the failure is logged.
QStringList readLineList(const QString& path, QString* error = nullptr);
// Replaces the file with the lines; false with the reason when it cannot.
bool writeLineList(const QString& path, const QStringList& lines, QString* error = nullptr);

// <program folder>/ClassifiStudents.ini and <program folder>/dates.ini
QString codesFilePath();
QString datesFilePath();

// A behaviour code "code:description": the code is the text before the
// first ":", the description the text between it and the next ":". Null
// for a line without ":".
struct CodeParts {
    QString code;
    QString description;
};
std::optional<CodeParts> splitCode(const QString& line);

// A named date "title:yyyy/mm/dd": the text after the last ":", when it is a
// valid date text.
std::optional<QString> namedDateOf(const QString& line);

// The number a text begins with (0 when it begins with none).
qint64 leadingNumber(const QString& text);

} // namespace velmora::reg
