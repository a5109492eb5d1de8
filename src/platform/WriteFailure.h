#pragma once
// Why a file could not be written, told as a person reads it. A write that
// fails names what was not written and, on the next line, why: the system's
// error number (errno) as an Arabic sentence ("القرص ممتلئ"), or, for a
// number without one, the system's own words. The log line keeps the
// system's own words too: an error that carries them derives from
// SystemCause, and log::currentLogReason() adds them to its line.
//
//     if (const int e = files::prepareFolder(folder))
//         throw ReportError(ReportErrorKind::Output,
//                           files::notWrittenText(QStringLiteral("تعذرت كتابة الملف"), path, e), e);
#include "platform/BidiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

// What the system said when a file could not be written: its error number
// (0 when it said nothing) and, when given, its own words for it (a
// library's text); otherwise its words are strerror's.
class SystemCause {
public:
    SystemCause() = default;
    explicit SystemCause(int error, QString words = QString()) : error_(error), words_(std::move(words)) {}
    virtual ~SystemCause() = default;
    int systemError() const { return error_; }
    QString systemWords() const {
        if (!words_.isEmpty() || error_ == 0) return words_;
        return QString::fromLocal8Bit(std::strerror(error_));
    }

private:
    int error_ = 0;
    QString words_;
};

namespace files {

// The Arabic sentence for an error number met while writing a file into a
// folder: the folder missing, a file in a folder's place, a folder that
// refuses writing, a disk that is read only or full. Another number gives
// the system's own words, isolated; 0 says that the system gave no reason.
inline QString writeReason(int error) {
    switch (error) {
    case ENOENT: return QStringLiteral("المجلد غير موجود");
    case ENOTDIR: return QStringLiteral("في المسار ملف في مكان مجلد");
    case EACCES:
    case EPERM: return QStringLiteral("المجلد لا يسمح بالكتابة فيه");
    case EROFS: return QStringLiteral("المجلد على قرص لا يسمح إلا بالقراءة");
    case ENOSPC: return QStringLiteral("القرص ممتلئ");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("امتلأت المساحة المسموح لك بها على القرص");
#endif
    case EFBIG: return QStringLiteral("الملف أكبر مما يسمح به النظام");
    case ENAMETOOLONG: return QStringLiteral("اسم الملف أطول مما يقبله النظام");
    case 0: return QStringLiteral("لم يذكر النظام سببًا");
    default:
        return QStringLiteral("ذكر النظام السبب: ") + isolated(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Checks, without making anything, that files can be made in `folder`: 0,
// or the error number that stops it (ENOENT: it is missing; ENOTDIR: a file
// on the way; EACCES, EPERM: it refuses writing; EROFS). Root passes
// permissions but not a read-only disk or an immutable folder.
inline int checkFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return ::access(name.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

// The same, making the folder (and the folders above it) when it is
// missing.
inline int prepareFolder(const QString& folder) {
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (const int e = checkFolder(absolute); e != ENOENT) return e;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent == absolute) return ENOENT;
    if (const int e = prepareFolder(parent)) return e;
    if (::mkdir(QFile::encodeName(absolute).constData(), 0777) != 0 && errno != EEXIST) return errno;
    return checkFolder(absolute);
}

// "<lead> <path>" and, on the next line, why (writeReason).
inline QString notWrittenText(const QString& lead, const QString& path, int error) {
    return lead + QLatin1Char(' ') + isolatedPath(QDir::toNativeSeparators(path)) + QLatin1Char('\n') +
           writeReason(error);
}

} // namespace files
} // namespace velmora
