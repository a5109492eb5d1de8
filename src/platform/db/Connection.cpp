#include "Connection.h"
#include "Collation.h"
#include "Paths.h"

#include "platform/BidiText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <sqlite3.h>
#include <sys/stat.h>

#include <limits>

namespace velmora::db {

namespace {

constexpr const char* RowidColumn = "__velmora_rowid__";

ErrorKind kindOf(int code, const QString& msg) {
    const int primary = code & 0xff;
    if (msg.contains(QLatin1String("no such table"))) return ErrorKind::MissingTable;
    if (msg.contains(QLatin1String("no such column")) || msg.contains(QLatin1String("has no column")))
        return ErrorKind::MissingColumn;
    if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("incomplete input")))
        return ErrorKind::Syntax;
    switch (primary) {
    case SQLITE_CONSTRAINT: return ErrorKind::Constraint;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ErrorKind::Busy;
    case SQLITE_READONLY: return ErrorKind::ReadOnly;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN: return ErrorKind::Io;
    case SQLITE_TOOBIG: return ErrorKind::TooBig;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return ErrorKind::NotADatabase;
    default: return ErrorKind::Other;
    }
}

// Binds every value; the first bind SQLite refuses (a text or blob past its
// size limit, say) gives its return code, so that no value is silently
// stored as NULL.
int bindAll(sqlite3_stmt* st, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int slot = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, slot);
            if (rc != SQLITE_OK) return rc;
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(st, slot, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, slot, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = b.size() > std::numeric_limits<int>::max()
                     ? SQLITE_TOOBIG
                     : sqlite3_bind_blob(st, slot, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = t.size() > std::numeric_limits<int>::max()
                     ? SQLITE_TOOBIG
                     : sqlite3_bind_text(st, slot, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

QVariant columnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    }
}

// The table of a plain single-table SELECT, or "" when the query joins,
// groups, combines or takes distinct rows (its rows have no one rowid).
QString singleTable(const QString& sql) {
    static const QRegularExpression plain(
        QStringLiteral("^\\s*select\\s+(.*?)\\s+from\\s+\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s*(?:;\\s*)?"
                       "(?:(where|order|limit)\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression excluded(
        QStringLiteral("\\b(group\\s+by|union|join|distinct|having|count\\s*\\(|sum\\s*\\(|max\\s*\\(|min\\s*\\(|avg\\s*\\()"),
        QRegularExpression::CaseInsensitiveOption);
    if (excluded.match(sql).hasMatch()) return {};
    const auto m = plain.match(sql);
    if (!m.hasMatch()) return {};
    return m.captured(2);
}

QString withRowid(const QString& sql) {
    static const QRegularExpression head(QStringLiteral("^\\s*select\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    const auto m = head.match(out);
    out.insert(m.capturedEnd(), QStringLiteral("rowid AS %1, ").arg(QLatin1String(RowidColumn)));
    return out;
}

// What the whole-file check found for a file, and the file as it was then
// (device, inode, size, modification time). The check runs at the first
// open of a file in the run, and again when the file changed behind the
// program's back; the program's own writes carry the record forward when
// its connection closes.
struct FileIdentity {
    quint64 device = 0, inode = 0;
    qint64 size = -1, mtimeNs = 0;
    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
    }
};
struct CheckRecord {
    FileIdentity identity;
    bool damaged = false;
    QString detail;
};

FileIdentity identityOf(const QString& path) {
    FileIdentity id;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return id;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

QMutex& checksMutex() {
    static QMutex m;
    return m;
}
QHash<QString, CheckRecord>& checks() {
    static QHash<QString, CheckRecord> c;
    return c;
}

int& busyTimeoutRef() {
    static int ms = 5000;
    return ms;
}

QString damagedText(const QString& path) {
    return QStringLiteral("ملف قاعدة البيانات تالف: %1").arg(isolated(path));
}

} // namespace

void Connection::setBusyTimeout(int ms) { busyTimeoutRef() = ms; }

int Connection::busyTimeout() { return busyTimeoutRef(); }

void Connection::forgetFileChecks() {
    QMutexLocker lock(&checksMutex());
    checks().clear();
}

QString rewriteJetSql(const QString& sql) {
    static const QRegularExpression deleteStar(QStringLiteral("\\bdelete\\s+\\*\\s+from\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(deleteStar, QStringLiteral("DELETE FROM"));
    return out;
}

ConnectionSpec ConnectionSpec::parse(const QString& connectionText) {
    ConnectionSpec parsed;
    bool haveSource = false;
    for (const QString& part : connectionText.split(';', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf('=');
        if (eq < 0) continue;
        const QString key = part.left(eq).simplified().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("data source")) {
            QString p = value;
            if (p.size() >= 2 && p.startsWith('"') && p.endsWith('"')) p = p.mid(1, p.size() - 2);
            p.replace('\\', '/');
            parsed.path = p;
            haveSource = !p.isEmpty();
        } else if (key == QLatin1String("mode")) {
            // Jet modes: "Read" is read-only; "Read|Write", "ReadWrite",
            // "Share Deny None" and the like allow writing.
            const QString mode = value.toLower().remove(' ');
            parsed.readOnly = mode == QLatin1String("read");
        }
    }
    if (!haveSource)
        throw DbError(ErrorKind::Other, QStringLiteral("نص الاتصال لا يحدد ملف قاعدة البيانات"));
    return parsed;
}

Connection::~Connection() { Close(); }

void Connection::Open(const QString& connectionText) {
    const ConnectionSpec parsed = ConnectionSpec::parse(connectionText);
    openFile(parsed.path, parsed.readOnly);
}

void Connection::openFile(const QString& requested, bool readOnly) {
    Close();
    const QString path = resolveCaseInsensitive(requested);
    QFileInfo info(path);
    if (!info.exists())
        throw DbError(ErrorKind::NotFound, QStringLiteral("ملف قاعدة البيانات غير موجود: %1").arg(isolated(requested)));
    if (!info.isFile())
        throw DbError(ErrorKind::NotFound,
                      QStringLiteral("مكان ملف قاعدة البيانات مجلد وليس ملفا: %1").arg(isolated(path)));
    {
        // Look at the header before SQLite touches the file: an empty file or
        // an old Access file must be refused and stay byte for byte as it was.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(ErrorKind::Io, QStringLiteral("تعذر فتح ملف قاعدة البيانات: %1").arg(isolated(path)));
        const QByteArray magic = f.read(16);
        if (magic != QByteArray("SQLite format 3\0", 16))
            throw DbError(ErrorKind::NotADatabase,
                          QStringLiteral("الملف ليس قاعدة بيانات يقرؤها البرنامج: %1").arg(isolated(path)));
    }
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw DbError(kindOf(rc, msg), QStringLiteral("تعذر فتح قاعدة البيانات %1: %2").arg(isolated(path), isolated(msg)));
    }
    db_ = db;
    path_ = path;
    readOnly_ = readOnly;
    sqlite3_busy_timeout(db_, busyTimeoutRef());
    sqlite3_extended_result_codes(db_, 1);
    registerArabicCollation(db_);
    try {
        checkWholeFile();
    } catch (const DbError&) {
        Close();
        throw;
    }
}

void Connection::checkWholeFile() {
    // A file with a valid header can still be damaged in its schema or in
    // any table page. Such a file is refused, so the program never writes
    // into it; a file that is only busy or locked is told as such.
    CheckRecord record;
    bool known = false;
    {
        QMutexLocker lock(&checksMutex());
        const auto it = checks().constFind(path_);
        if (it != checks().constEnd() && it->identity == identityOf(path_)) {
            record = *it;
            known = true;
        }
    }
    if (!known) {
        record.identity = identityOf(path_);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
        QStringList found;
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        const int primary = rc & 0xff;
        if (rc == SQLITE_DONE) {
            record.damaged = found != QStringList{QStringLiteral("ok")};
            record.detail = found.mid(0, 3).join(QStringLiteral("; "));
        } else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
            record.damaged = true;
            record.detail = QString::fromUtf8(sqlite3_errmsg(db_));
        } else {
            // Busy, locked, a disk error: nothing is known about the file
            // yet, so nothing is remembered.
            fail(rc, QString());
        }
        QMutexLocker lock(&checksMutex());
        checks().insert(path_, record);
    }
    if (record.damaged)
        throw DbError(ErrorKind::NotADatabase,
                      damagedText(path_) + (record.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(isolated(record.detail))));
}

void Connection::Close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        // The file as this connection leaves it is the file that was
        // checked: its own writes do not call for another check.
        if (!readOnly_) {
            QMutexLocker lock(&checksMutex());
            auto it = checks().find(path_);
            if (it != checks().end() && !it->damaged) it->identity = identityOf(path_);
        }
    }
}

void Connection::requireOpen() const {
    if (!db_) throw DbError(ErrorKind::NotOpen, QStringLiteral("الاتصال بقاعدة البيانات غير مفتوح"));
}

namespace {
// What the user reads first when a statement fails; SQLite's own words
// follow in brackets for whoever has to look into it.
QString arabicLead(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::ReadOnly:
        return QStringLiteral("لا يمكن الكتابة في قاعدة البيانات، فالملف أو مجلده للقراءة فقط");
    case ErrorKind::Busy:
        return QStringLiteral("قاعدة البيانات مشغولة ببرنامج آخر، أعد المحاولة بعد قليل");
    case ErrorKind::TooBig: return QStringLiteral("قيمة أكبر مما تحفظه قاعدة البيانات");
    case ErrorKind::Io:
        return QStringLiteral("تعذرت القراءة من ملف قاعدة البيانات أو الكتابة فيه (مجلد لا يسمح بالكتابة أو قرص ممتلئ)");
    case ErrorKind::NotADatabase: return QStringLiteral("ملف قاعدة البيانات تالف");
    case ErrorKind::MissingTable: return QStringLiteral("جدول غير موجود في قاعدة البيانات");
    case ErrorKind::MissingColumn: return QStringLiteral("حقل غير موجود في قاعدة البيانات");
    case ErrorKind::Constraint: return QStringLiteral("رفضت قاعدة البيانات القيمة");
    case ErrorKind::Syntax: return QStringLiteral("خطأ في نص الاستعلام");
    default: return QStringLiteral("تعذر تنفيذ العملية على قاعدة البيانات");
    }
}
} // namespace

void Connection::fail(int code, const QString& context) const {
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    ErrorKind kind = kindOf(code, msg);
    QString lead = arabicLead(kind);
    // A write that cannot make its journal beside the file: the folder is
    // read-only, which the user can see to.
    const int primary = code & 0xff;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_IOERR) && !path_.isEmpty()) {
        const QFileInfo file(path_);
        if (!QFileInfo(file.absolutePath()).isWritable()) {
            kind = ErrorKind::ReadOnly;
            lead = QStringLiteral("مجلد قاعدة البيانات للقراءة فقط: %1").arg(isolated(file.absolutePath()));
        } else if (!file.isWritable()) {
            kind = ErrorKind::ReadOnly;
            lead = QStringLiteral("ملف قاعدة البيانات للقراءة فقط: %1").arg(isolated(path_));
        }
    }
    QString text = context.isEmpty() ? lead : context;
    if (!msg.isEmpty()) text += QStringLiteral(" (%1)").arg(isolated(msg));
    throw DbError(kind, text);
}

sqlite3_stmt* Connection::prepare(const QString& sql, const QVariantList& params) {
    requireOpen();
    const QByteArray text = rewriteJetSql(sql).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, &tail);
    if (rc != SQLITE_OK) fail(rc, QString());
    if (!st) throw DbError(ErrorKind::Syntax, QStringLiteral("نص SQL فارغ"));
    // Only the first statement of the text runs here: a further one would be
    // dropped without a word, so the text is refused instead.
    for (const char* p = tail; p && p < text.constData() + text.size(); ++p) {
        if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') continue;
        sqlite3_finalize(st);
        throw DbError(ErrorKind::Syntax, QStringLiteral("النص يحوي أكثر من جملة واحدة: %1").arg(isolated(sql)));
    }
    if (sqlite3_bind_parameter_count(st) != params.size()) {
        sqlite3_finalize(st);
        throw DbError(ErrorKind::Syntax,
                      QStringLiteral("عدد القيم (%1) لا يطابق عدد المواضع في الجملة").arg(params.size()));
    }
    const int bound = bindAll(st, params);
    if (bound != SQLITE_OK) {
        sqlite3_finalize(st);
        if ((bound & 0xff) == SQLITE_TOOBIG)
            throw DbError(ErrorKind::TooBig, QStringLiteral("قيمة أكبر مما تحفظه قاعدة البيانات"));
        fail(bound, QString());
    }
    return st;
}

int Connection::Execute(const QString& sql, const QVariantList& params) {
    requireOpen();
    if (params.isEmpty()) {
        // Without values, a text of several statements runs them all.
        const QByteArray text = rewriteJetSql(sql).toUtf8();
        const char* p = text.constData();
        const char* end = p + text.size();
        int changed = 0;
        while (p < end) {
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            int rc = sqlite3_prepare_v2(db_, p, int(end - p), &st, &tail);
            if (rc != SQLITE_OK) fail(rc, QString());
            p = tail;
            if (!st) continue; // blanks or a lone ";"
            if (sqlite3_bind_parameter_count(st) > 0) {
                sqlite3_finalize(st);
                throw DbError(ErrorKind::Syntax, QStringLiteral("الجملة تنتظر قيما لم تمرر إليها"));
            }
            do { rc = sqlite3_step(st); } while (rc == SQLITE_ROW);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) fail(rc, QString());
            changed = sqlite3_changes(db_);
        }
        return changed;
    }
    sqlite3_stmt* st = prepare(sql, params);
    int rc;
    do { rc = sqlite3_step(st); } while (rc == SQLITE_ROW);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail(rc, QString());
    return sqlite3_changes(db_);
}

Recordset Connection::read(const QString& sql, const QVariantList& params, bool tableBacked) {
    const QString table = singleTable(sql);
    if (tableBacked && table.isEmpty())
        throw DbError(ErrorKind::Syntax, QStringLiteral("لا يمكن تعديل نتيجة هذا الاستعلام: %1").arg(isolated(sql)));
    sqlite3_stmt* st = prepare(table.isEmpty() ? sql : withRowid(sql), params);
    Recordset rs;
    const int n = sqlite3_column_count(st);
    int rowidCol = -1;
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st, i));
        if (rowidCol < 0 && name == QLatin1String(RowidColumn)) rowidCol = i;
        else rs.fields_.append(name);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVector<QVariant> row;
        row.reserve(rs.fields_.size());
        for (int i = 0; i < n; ++i) {
            if (i == rowidCol) rs.rowids_.append(sqlite3_column_int64(st, i));
            else row.append(columnValue(st, i));
        }
        if (rowidCol < 0) rs.rowids_.append(-1);
        rs.rows_.append(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail(rc, QString());
    rs.pos_ = 0;
    if (tableBacked) {
        rs.conn_ = this;
        rs.table_ = table;
    }
    return rs;
}

Recordset Connection::query(const QString& sql, const QVariantList& params) {
    return read(sql, params, false);
}

Recordset Connection::openTable(const QString& sql, const QVariantList& params) {
    return read(sql, params, true);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* st = prepare(sql, params);
    QVariant out;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && sqlite3_column_count(st) > 0) out = columnValue(st, 0);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(rc, QString());
    return out;
}

bool Connection::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                  {table}).toLongLong() > 0;
}

qint64 Connection::lastInsertRowid() const { return db_ ? sqlite3_last_insert_rowid(db_) : -1; }

namespace {
Connection& activeConnection(const Command& command) {
    if (!command.ActiveConnection || !command.ActiveConnection->isOpen())
        throw DbError(ErrorKind::NotOpen, QStringLiteral("الاتصال بقاعدة البيانات غير مفتوح"));
    return *command.ActiveConnection;
}
} // namespace

int Command::Execute() const { return activeConnection(*this).Execute(CommandText, Parameters); }

Recordset Command::open(bool editable) const {
    Connection& c = activeConnection(*this);
    return editable ? c.openTable(CommandText, Parameters) : c.query(CommandText, Parameters);
}

Transaction::Transaction(Connection& connection) : c_(connection) {
    c_.Execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (!done_ && c_.isOpen()) {
        // Never throw from a destructor; a failed rollback leaves SQLite to
        // roll the journal back on the next open.
        sqlite3_exec(c_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    c_.Execute(QStringLiteral("COMMIT"));
    done_ = true;
}

} // namespace velmora::db
