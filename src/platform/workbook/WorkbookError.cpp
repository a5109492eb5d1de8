#include "WorkbookError.h"

#include "platform/BidiText.h"

namespace velmora::workbook {

WorkbookError::WorkbookError(Kind kind, QString message)
    : kind_(kind), message_(std::move(message)), utf8_(message_.toUtf8()) {}

WorkbookError::WorkbookError(Kind kind, QString message, int systemError, QString systemWords)
    : SystemCause(systemError, std::move(systemWords)), kind_(kind), message_(std::move(message)),
      utf8_(message_.toUtf8()) {}

WorkbookError WorkbookError::notWritten(const QString& path, int systemError, const QString& words) {
    return WorkbookError(Kind::WriteFailed, files::notWrittenText(QStringLiteral("تعذر حفظ ملف الإكسل"), path, systemError),
                         systemError, words);
}

WorkbookError WorkbookError::readerMissing(const QString& program, const QString& reason, int systemError,
                                          const QString& words) {
    // The sentence, then where the reader should be and why it does not
    // serve, each on a line of its own, so that neither breaks the sentence.
    QString text = make(Kind::ReaderMissing, program).message();
    if (!reason.isEmpty()) text += QLatin1Char('\n') + reason;
    return WorkbookError(Kind::ReaderMissing, text, systemError, words);
}

WorkbookError WorkbookError::make(Kind kind, const QString& detail) {
    QString text;
    switch (kind) {
    case Kind::NotFound: text = QStringLiteral("الملف غير موجود"); break;
    case Kind::NotAFile: text = QStringLiteral("المسار مجلد وليس ملفا"); break;
    case Kind::Unreadable: text = QStringLiteral("تعذر فتح الملف للقراءة"); break;
    case Kind::NotAWorkbook: text = QStringLiteral("الملف ليس ملف إكسل"); break;
    case Kind::Damaged: text = QStringLiteral("ملف الإكسل تالف أو غير مكتمل"); break;
    case Kind::Encrypted: text = QStringLiteral("ملف الإكسل محمي بكلمة مرور"); break;
    case Kind::TooLarge:
        text = QStringLiteral("ملف الإكسل أكبر من أي ملف يصدره نظام نور، فلم يقرأ ولم يتغير شيء من البيانات");
        break;
    case Kind::NoSuchSheet: text = QStringLiteral("لا توجد في ملف الإكسل ورقة باسم"); break;
    case Kind::NotOpen: text = QStringLiteral("لم يفتح ملف الإكسل"); break;
    case Kind::NoReader:
        text = QStringLiteral("تعذر بدء قراءة ملف الإكسل لنقص في موارد الجهاز، فلم يقرأ. أغلق بعض البرامج ثم أعد المحاولة");
        break;
    case Kind::WriteFailed: text = QStringLiteral("تعذر حفظ ملف الإكسل"); break;
    case Kind::ReaderMissing:
        text = QStringLiteral(
            "جزء البرنامج الذي يقرأ ملفات الإكسل مفقود أو لا يعمل، فلم يقرأ الملف ولم يتغير شيء من البيانات. أعد تثبيت البرنامج");
        if (!detail.isEmpty()) text += QStringLiteral("\nمكانه ") + isolatedPath(detail);
        return WorkbookError(kind, text);
    }
    const bool path = kind == Kind::NotFound || kind == Kind::NotAFile || kind == Kind::Unreadable ||
                      kind == Kind::WriteFailed;
    if (!detail.isEmpty()) text += QLatin1Char(' ') + (path ? isolatedPath(detail) : isolated(detail));
    return WorkbookError(kind, text);
}

} // namespace velmora::workbook
