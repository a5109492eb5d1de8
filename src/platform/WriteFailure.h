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
// folder (or reading one): the folder missing, a file in a folder's place, a
// folder that refuses writing, a disk that is read only or full, and every
// other number a file's reading or writing meets, each in a sentence of its
// own. A number no file operation gives is named by its number, in Arabic:
// the system's English words go to the log line only (SystemCause). 0 says
// that the system gave no reason.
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
    case EIO: return QStringLiteral("تعذرت القراءة من القرص أو الكتابة عليه (عطل في القرص أو في اتصاله)");
    case EISDIR: return QStringLiteral("في المسار مجلد في مكان الملف");
    case EEXIST: return QStringLiteral("يوجد ملف بهذا الاسم");
    case ENOTEMPTY: return QStringLiteral("المجلد ليس فارغا");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("الملف مستخدم من برنامج آخر");
    case EMFILE:
    case ENFILE: return QStringLiteral("فتح البرنامج ملفات أكثر مما يسمح به النظام");
    case ENOMEM: return QStringLiteral("لا تكفي ذاكرة الجهاز");
    case ELOOP: return QStringLiteral("في المسار اختصار يشير إلى نفسه");
    case EXDEV: return QStringLiteral("لا يمكن النقل بين قرصين مختلفين");
    case EMLINK: return QStringLiteral("في المجلد عناصر أكثر مما يسمح به النظام");
    case ENXIO:
    case ENODEV: return QStringLiteral("القرص غير متصل");
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case ECONNRESET:
    case EHOSTDOWN:
    case EHOSTUNREACH: return QStringLiteral("انقطع الاتصال بالقرص الذي على الشبكة");
    case EAGAIN:
    case EINTR: return QStringLiteral("انقطعت العملية قبل تمامها، أعد المحاولة");
    case ENOLCK:
    case EDEADLK: return QStringLiteral("تعذر حجز الملف للكتابة فيه");
    case EOVERFLOW: return QStringLiteral("الملف أكبر مما يقرؤه البرنامج");
    case EINVAL:
    case ENOSYS:
    case EOPNOTSUPP: return QStringLiteral("القرص لا يقبل هذه العملية");
    case EPIPE:
    case EBADF: return QStringLiteral("أغلق الملف قبل تمام الكتابة فيه");
    case ECANCELED: return QStringLiteral("أُلغيت العملية قبل تمامها");
    case 0: return QStringLiteral("لم يذكر النظام سببًا");
    default: return QStringLiteral("رفض النظام العملية (رمز الخطأ %1)").arg(error);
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

// The reason a file operation just failed: the error number it left
// (errno read at once), or, when it left none, what stops files being made
// in `folder` (0 when nothing does).
inline int lastFileError(int errorAfter, const QString& folder) {
    return errorAfter != 0 ? errorAfter : checkFolder(folder);
}

// Why a file could not be opened for reading: it is missing (ENOENT), a
// folder (EISDIR), or refuses reading (EACCES); otherwise the error number
// the failed call left.
inline int readError(const QString& path, int errorAfter) {
    const QByteArray name = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return ::access(name.constData(), R_OK) == 0 ? errorAfter : errno;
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
