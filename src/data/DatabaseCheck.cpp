#include "DatabaseCheck.h"

#include "DataRoot.h"

#include "platform/BidiText.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace velmora::data {

namespace {
const QStringList MainTables = {QStringLiteral("T1"), QStringLiteral("masarat"), QStringLiteral("orig"),
                                QStringLiteral("MyInfo")};
} // namespace

bool DatabaseProblem::unusable() const {
    switch (kind) {
    case Kind::Missing:
    case Kind::NotAFile:
    case Kind::Foreign:
    case Kind::Damaged:
    case Kind::Busy:
    case Kind::Unreadable: return true;
    default: return false;
    }
}

QString DatabaseProblem::message() const {
    QString what;
    QString todo;
    switch (kind) {
    case Kind::None: return QString();
    case Kind::Missing:
        what = QStringLiteral("ملف قاعدة البيانات غير موجود");
        todo = QStringLiteral("أعد الملف إلى مكانه من نسخة احتياطية");
        break;
    case Kind::NotAFile:
        what = QStringLiteral("مكان ملف قاعدة البيانات مجلد وليس ملفا");
        todo = QStringLiteral("انقل المجلد وأعد الملف إلى مكانه");
        break;
    case Kind::Foreign:
        what = QStringLiteral("الملف ليس قاعدة بيانات من ملفات البرنامج");
        todo = QStringLiteral("ضع مكانه ملف البرنامج من نسخة احتياطية");
        break;
    case Kind::Damaged:
        what = QStringLiteral("ملف قاعدة البيانات تالف، ولن يكتب البرنامج فيه");
        todo = QStringLiteral("أعد الملف من نسخة احتياطية");
        break;
    case Kind::Busy:
        what = QStringLiteral("ملف قاعدة البيانات مشغول ببرنامج آخر");
        todo = QStringLiteral("أغلق ذلك البرنامج ثم أعد المحاولة");
        break;
    case Kind::Unreadable:
        what = QStringLiteral("تعذرت قراءة ملف قاعدة البيانات");
        todo = QStringLiteral("تأكد من صلاحيات الملف ومن سلامة القرص");
        break;
    case Kind::MissingTable:
        what = QStringLiteral("جدول %1 غير موجود في ملف قاعدة البيانات").arg(isolated(detail));
        todo = QStringLiteral("أعد الملف من نسخة احتياطية");
        break;
    case Kind::ReadOnlyFile:
        what = QStringLiteral("ملف قاعدة البيانات للقراءة فقط، فلن تحفظ التغييرات");
        todo = QStringLiteral("اسمح بالكتابة في الملف");
        break;
    case Kind::ReadOnlyFolder:
        what = QStringLiteral("مجلد قاعدة البيانات للقراءة فقط، فلن تحفظ التغييرات");
        todo = QStringLiteral("اسمح بالكتابة في المجلد");
        break;
    }
    return what + QLatin1Char('\n') + isolatedPath(path) + QLatin1Char('\n') + todo;
}

DatabaseProblem checkMainDatabase(const QString& requested) {
    DatabaseProblem p;
    p.path = requested.isEmpty() ? DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb")) : requested;
    const QFileInfo info(p.path);
    if (!info.exists()) {
        p.kind = DatabaseProblem::Kind::Missing;
        return p;
    }
    if (info.isDir()) {
        p.kind = DatabaseProblem::Kind::NotAFile;
        return p;
    }
    db::Connection c;
    try {
        c.openFile(p.path, /*readOnly=*/true);
        for (const QString& table : MainTables)
            if (!c.tableExists(table)) {
                p.kind = DatabaseProblem::Kind::MissingTable;
                p.detail = table;
                return p;
            }
    } catch (const db::DbError& e) {
        p.detail = e.message();
        switch (e.kind()) {
        case db::ErrorKind::NotADatabase: {
            QFile f(p.path);
            const bool sqlite = f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
            p.kind = sqlite ? DatabaseProblem::Kind::Damaged : DatabaseProblem::Kind::Foreign;
            break;
        }
        case db::ErrorKind::Busy: p.kind = DatabaseProblem::Kind::Busy; break;
        default: p.kind = DatabaseProblem::Kind::Unreadable; break;
        }
        return p;
    }
    c.Close();
    if (!QFileInfo(info.absolutePath()).isWritable()) p.kind = DatabaseProblem::Kind::ReadOnlyFolder;
    else if (!info.isWritable()) p.kind = DatabaseProblem::Kind::ReadOnlyFile;
    return p;
}

} // namespace velmora::data
