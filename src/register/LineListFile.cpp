#include "register/LineListFile.h"

#include "calendar/HijriDates.h"
#include "data/Cp1256.h"
#include "data/DataRoot.h"
#include "platform/BidiText.h"
#include "platform/WriteFailure.h"
#include "platform/log/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <memory>

namespace velmora::reg {

namespace {

bool isAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

QStringList decodeLines(const QByteArray& bytes) {
    QString text;
    if (isAscii(bytes)) {
        text = QString::fromLatin1(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        text = utf8.hasError() ? data::fromCp1256(bytes) : decoded;
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.isEmpty()) return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty()) lines.removeLast();   // the end of the last line
    return lines;
}

QByteArray encodeLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) out += data::toCp1256(line) + QByteArrayLiteral("\r\n");
    return out;
}

QStringList readLineList(const QString& path, QString* error) {
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        // The reason in Arabic for the user, the system's words in the log.
        const int failed = errno;
        const int e = files::readError(path, failed);
        const QString reason = QStringLiteral("تعذرت قراءة الملف %1\n%2").arg(isolatedPath(path), files::writeReason(e));
        log::failure(lcRegister(), QStringLiteral("reading %1").arg(path), file.errorString());
        if (error) *error = reason;
        return {};
    }
    return decodeLines(file.readAll());
}

bool writeLineList(const QString& path, const QStringList& lines, QString* error) {
    QSaveFile file(path);
    const QByteArray bytes = encodeLines(lines);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const int failed = errno;
        const int e = files::lastFileError(failed, QFileInfo(path).absolutePath());
        const QString reason = files::notWrittenText(QStringLiteral("تعذرت كتابة الملف"), path, e);
        log::failure(lcRegister(), QStringLiteral("writing %1").arg(path), file.errorString());
        if (error) *error = reason;
        return false;
    }
    return true;
}

QString codesFilePath() { return data::DataRoot::file(QStringLiteral("ClassifiStudents.ini")); }
QString datesFilePath() { return data::DataRoot::file(QStringLiteral("dates.ini")); }

std::optional<CodeParts> splitCode(const QString& line) {
    const QStringList parts = line.split(QLatin1Char(':'));
    if (parts.size() < 2) return std::nullopt;
    return CodeParts{parts[0], parts[1]};
}

std::optional<QString> namedDateOf(const QString& line) {
    const int colon = line.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    const QString date = line.mid(colon + 1);
    if (date.size() != 10 || date.at(4) != QLatin1Char('/') || date.at(7) != QLatin1Char('/')) return std::nullopt;
    bool okY = false, okM = false, okD = false;
    const int y = date.left(4).toInt(&okY), m = date.mid(5, 2).toInt(&okM), d = date.mid(8, 2).toInt(&okD);
    if (!okY || !okM || !okD || !calendar::IsValidHijriDate(d, m, y)) return std::nullopt;
    return date;
}

qint64 leadingNumber(const QString& text) {
    int n = 0;
    const QString t = text.trimmed();
    while (n < t.size() && n < 18 && t.at(n) >= QLatin1Char('0') && t.at(n) <= QLatin1Char('9')) ++n;
    return n == 0 ? 0 : t.left(n).toLongLong();
}

} // namespace velmora::reg
