/*
 * Writes SchoolInfo.ini as a school line followed by class entries. Both public writers end in
 * writeFile, which builds the whole content in memory and replaces the file in one go; they differ
 * only in where the first line comes from. Failures return false and fill the optional error text.
 */
#include "students/SchoolInfoIni.h"

#include "data/Cp1256.h"
#include "data/DataRoot.h"
#include "platform/BidiText.h"
#include "platform/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>

namespace velmora::students {

namespace {

const QByteArray LineEnd("\r\n");

// Why the file could not be read or written, in Arabic: the error the
// failed call left, or what stops writing in the program folder.
QString reasonNow() {
    const int error = errno; // before anything else may change it
    return files::writeReason(files::lastFileError(error, data::DataRoot::path()));
}

} // namespace

const QString SchoolInfoIni::DefaultSchoolLine = QStringLiteral("الإدارة:المدرسة:1433-1434");

QString SchoolInfoIni::filePath() {
    return QDir(data::DataRoot::path()).filePath(QStringLiteral("SchoolInfo.ini"));
}

QString SchoolInfoIni::schoolLineFor(const QString& schoolName) {
    return schoolName.isEmpty() ? DefaultSchoolLine : schoolName;
}

QByteArray SchoolInfoIni::encode(const QString& text) { return data::toCp1256(text); }

QString SchoolInfoIni::decode(const QByteArray& bytes) { return data::fromCp1256(bytes); }

bool SchoolInfoIni::writeFile(const QByteArray& firstLine, const QStringList& classEntries, QString* error) {
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a return before
    // that leaves the old file as it was.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = reasonNow();
        return false;
    }
    QByteArray bytes = firstLine + LineEnd;
    for (const QString& entry : classEntries) bytes += encode(entry) + LineEnd;
    // A short write counts as a failure too, and commit() is then not reached.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = reasonNow();
        return false;
    }
    return true;
}

bool SchoolInfoIni::writeSchoolLine(const QString& schoolName, QString* error) {
    return writeFile(encode(schoolLineFor(schoolName)), {}, error);
}

bool SchoolInfoIni::saveClassLines(const QStringList& classEntries, const QString& schoolName, QString* error) {
    QByteArray firstLine;
    QFile in(filePath());
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly)) {
            // Saved first, because the calls that build the message may change errno.
            const int e = errno;
            if (error) *error = files::writeReason(files::readError(filePath(), e));
            return false;
        }
        // The first line as it stands, bytes unchanged, without its line end.
        const QByteArray all = in.readAll();
        // Stops at CR or LF, whichever comes first: "AB\r\nC" gives end = 2 and the line "AB".
        int end = 0;
        while (end < all.size() && all[end] != '\r' && all[end] != '\n') ++end;
        firstLine = all.left(end);
    }
    // Also reached when the file exists but begins with a line end.
    if (firstLine.isEmpty()) firstLine = encode(schoolLineFor(schoolName));
    return writeFile(firstLine, classEntries, error);
}

} // namespace velmora::students
