#include "students/SchoolInfoIni.h"

#include "data/DataRoot.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <unicode/ucnv.h>

#include <memory>

namespace velmora::students {

namespace {

const QByteArray LineEnd("\r\n");

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openCp1256() {
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open("windows-1256", &status));
    if (U_FAILURE(status)) return nullptr;
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    return c;
}

} // namespace

const QString SchoolInfoIni::DefaultSchoolLine = QStringLiteral("الإدارة:المدرسة:1433-1434");

QString SchoolInfoIni::filePath() {
    return QDir(data::DataRoot::path()).filePath(QStringLiteral("SchoolInfo.ini"));
}

QString SchoolInfoIni::schoolLineFor(const QString& schoolName) {
    return schoolName.isEmpty() ? DefaultSchoolLine : schoolName;
}

QByteArray SchoolInfoIni::encode(const QString& text) {
    if (text.isEmpty()) return {};
    Converter c = openCp1256();
    if (!c) return text.toLatin1();
    const auto* src = reinterpret_cast<const UChar*>(text.utf16());
    QByteArray out(int(text.size()) * 2 + 8, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c.get(), out.data(), int32_t(out.size()), src, int32_t(text.size()), &status);
    if (U_FAILURE(status)) return text.toLatin1();
    out.truncate(n);
    return out;
}

QString SchoolInfoIni::decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    Converter c = openCp1256();
    if (!c) return QString::fromLatin1(bytes);
    QString out(bytes.size() * 2 + 8, QChar());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status)) return QString::fromLatin1(bytes);
    out.truncate(n);
    return out;
}

bool SchoolInfoIni::writeFile(const QByteArray& firstLine, const QStringList& classEntries, QString* error) {
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QByteArray bytes = firstLine + LineEnd;
    for (const QString& entry : classEntries) bytes += encode(entry) + LineEnd;
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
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
            if (error) *error = in.errorString();
            return false;
        }
        // The first line as it stands, bytes unchanged, without its line end.
        const QByteArray all = in.readAll();
        int end = 0;
        while (end < all.size() && all[end] != '\r' && all[end] != '\n') ++end;
        firstLine = all.left(end);
    }
    if (firstLine.isEmpty()) firstLine = encode(schoolLineFor(schoolName));
    return writeFile(firstLine, classEntries, error);
}

} // namespace velmora::students
