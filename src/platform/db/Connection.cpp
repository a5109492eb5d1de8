#include "Connection.h"
#include "Collation.h"
#include "Paths.h"

#include "platform/BidiText.h"
#include "platform/Seams.h"
#include "platform/log/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>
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

// Binds one value; gives SQLite's return code (a text or blob past its
// size limit is refused, never silently stored as NULL).
int bindValue(sqlite3_stmt* st, int slot, const QVariant& v) {
    if (v.isNull()) return sqlite3_bind_null(st, slot);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return sqlite3_bind_int64(st, slot, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, slot, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return b.size() > std::numeric_limits<int>::max()
                   ? SQLITE_TOOBIG
                   : sqlite3_bind_blob(st, slot, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return t.size() > std::numeric_limits<int>::max()
                   ? SQLITE_TOOBIG
                   : sqlite3_bind_text(st, slot, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// Binds every value; the first bind SQLite refuses gives its return code.
int bindAll(sqlite3_stmt* st, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const int rc = bindValue(st, i + 1, params[i]);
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
    static seams::Seam<QHash<QString, CheckRecord>> c("db: files checked", {}, seams::Kind::State);
    return c.get();
}

int& busyTimeoutRef() {
    static seams::Seam<int> ms("db: busy timeout", 5000, seams::Kind::State);
    return ms.get();
}

QString damagedText(const QString& path) {
    return QStringLiteral("ملف قاعدة البيانات تالف: %1").arg(isolatedPath(path));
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

namespace {
// A write that died half done (a crash, a power cut, a killed process)
// leaves its journal beside the file: a hot journal, which SQLite rolls back
// at the next open that may write, so that the file holds what it held
// before the write began. A connection that only reads cannot roll it back
// and would take the file for unreadable; so, when a journal is there, a
// connection that may write opens first and reads, which lets SQLite do its
// own recovery and nothing else, and closes. A journal that is not hot
// (another program's write going on) is left to that program. When the file
// or its folder cannot be written, the reading connection says so itself.
void rollBackHotJournal(const QString& path) {
    if (QFileInfo(path + QStringLiteral("-journal")).size() <= 0) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyTimeoutRef());
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
} // namespace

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
        throw DbError(ErrorKind::NotFound, QStringLiteral("ملف قاعدة البيانات غير موجود: %1").arg(isolatedPath(requested)));
    if (!info.isFile())
        throw DbError(ErrorKind::NotFound,
                      QStringLiteral("مكان ملف قاعدة البيانات مجلد وليس ملفا: %1").arg(isolatedPath(path)));
    {
        // Look at the header before SQLite touches the file: an empty file or
        // an old Access file must be refused and stay byte for byte as it was.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(ErrorKind::Io, QStringLiteral("تعذر فتح ملف قاعدة البيانات: %1").arg(isolatedPath(path)));
        const QByteArray magic = f.read(16);
        if (magic != QByteArray("SQLite format 3\0", 16))
            throw DbError(ErrorKind::NotADatabase,
                          QStringLiteral("الملف ليس قاعدة بيانات يقرؤها البرنامج: %1").arg(isolatedPath(path)));
    }
    if (readOnly) rollBackHotJournal(path);
    // A connection is used only on the thread that runs the program's code,
    // so SQLite need not lock it at every call (a roster's rows cost a lock
    // and an unlock for every value read).
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw DbError(kindOf(rc, msg), QStringLiteral("تعذر فتح قاعدة البيانات %1: %2").arg(isolatedPath(path), isolated(msg)));
    }
    db_ = db;
    path_ = path;
    readOnly_ = readOnly;
    // Unique in the run, whichever connection object opens: a lease or a
    // stamp of an earlier open never passes for one of this.
    static std::atomic<quint64> openings{0};
    opening_ = ++openings;
    sqlite3_busy_timeout(db_, busyTimeoutRef());
    sqlite3_extended_result_codes(db_, 1);
    // A kept statement is planned once, whatever values are bound later:
    // without this, every new pattern bound to a LIKE prepares it again.
    // (The program's indexes use the binary collation, which the default
    // LIKE cannot use anyway.)
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr);
    registerArabicCollation(db_);
    try {
        checkWholeFile();
        opened_ = stampNow();
    } catch (const DbError&) {
        Close();
        throw;
    }
}

Connection::Stamp Connection::stampNow() {
    Stamp stamp;
    const FileIdentity id = identityOf(path_);
    stamp.device = id.device;
    stamp.inode = id.inode;
    stamp.size = id.size;
    stamp.mtimeNs = id.mtimeNs;
    return stamp;
}

Connection::WriteStamp Connection::writeStamp() {
    requireOpen();
    WriteStamp stamp;
    stamp.opening = opening_;
    stamp.own = sqlite3_total_changes64(db_);
    stamp.others = scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    return stamp;
}

bool Connection::changedSinceOpen() {
    requireOpen();
    const Stamp now = stampNow();
    // Changes committed by other connections, whatever the file's times say.
    const qint64 version = scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    if (opened_.dataVersion < 0) opened_.dataVersion = version;
    return now.device != opened_.device || now.inode != opened_.inode || now.size != opened_.size ||
           now.mtimeNs != opened_.mtimeNs || version != opened_.dataVersion;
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
        dropStatements();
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
            lead = QStringLiteral("مجلد قاعدة البيانات للقراءة فقط: %1").arg(isolatedPath(file.absolutePath()));
        } else if (!file.isWritable()) {
            kind = ErrorKind::ReadOnly;
            lead = QStringLiteral("ملف قاعدة البيانات للقراءة فقط: %1").arg(isolatedPath(path_));
        }
    }
    QString text = context.isEmpty() ? lead : context;
    if (!msg.isEmpty()) text += QStringLiteral(" (%1)").arg(isolated(msg));
    throw DbError(kind, text);
}

// A run of a statement: reset and its values released when the run ends,
// however it ends, so that no half-read statement keeps the file locked.
class Connection::Use {
public:
    Use(Connection& c, const QString& sql, bool tableRead) : c_(c), lease_(c.lease(sql, tableRead)) {}
    ~Use() { c_.letGo(lease_); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* get() const { return lease_.st; }
    const QString& table() const { return lease_.table; }

private:
    Connection& c_;
    Lease lease_;
};

sqlite3_stmt* Connection::compile(const QString& sql, const QString& text) {
    const QByteArray utf8 = rewriteJetSql(text).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK) fail(rc, QString());
    if (!st) throw DbError(ErrorKind::Syntax, QStringLiteral("نص SQL فارغ"));
    // Only the first statement of the text runs here: a further one would be
    // dropped without a word, so the text is refused instead.
    for (const char* p = tail; p && p < utf8.constData() + utf8.size(); ++p) {
        if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') continue;
        sqlite3_finalize(st);
        throw DbError(ErrorKind::Syntax, QStringLiteral("النص يحوي أكثر من جملة واحدة: %1").arg(isolated(sql)));
    }
    return st;
}

Connection::Lease Connection::lease(const QString& sql, bool tableRead) {
    requireOpen();
    Lease out;
    out.opening = opening_;
    Cache& cache = tableRead ? reads_ : plain_;
    const auto found = cache.find(sql);
    if (found != cache.end() && found->second.held == 0) {
        Cached& entry = found->second;
        entry.lastUse = ++uses_;
        ++entry.held;
        out.entry = &entry;
        out.st = entry.st;
        out.table = entry.table;
        return out;
    }
    // Prepared now. A schema changed later is SQLite's to notice: a kept
    // statement is prepared again at its next step.
    if (tableRead) out.table = singleTable(sql);
    out.st = compile(sql, out.table.isEmpty() ? sql : withRowid(sql));
    if (found != cache.end()) return out; // the kept one is in use: this one is let go after the run
    if (int(cache.size()) >= StatementCacheSize) {
        auto oldest = cache.end();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->second.held == 0 && (oldest == cache.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest != cache.end()) {
            sqlite3_finalize(oldest->second.st);
            cache.erase(oldest);
        }
    }
    Cached& entry = cache[sql];
    entry = {out.st, out.table, ++uses_, 1};
    out.entry = &entry;
    return out;
}

void Connection::letGo(Lease& lease) noexcept {
    if (!lease.st) return;
    if (!lease.entry) {
        sqlite3_finalize(lease.st);
    } else if (db_ && lease.opening == opening_) {
        sqlite3_reset(lease.st);
        sqlite3_clear_bindings(lease.st);
        --lease.entry->held;
    }
    lease.st = nullptr;
    lease.entry = nullptr;
}

void Connection::dropStatements() {
    for (Cache* cache : {&plain_, &reads_}) {
        for (auto& [sql, entry] : *cache) sqlite3_finalize(entry.st);
        cache->clear();
    }
}

void Connection::bind(sqlite3_stmt* st, const QVariantList& params) {
    if (sqlite3_bind_parameter_count(st) != params.size())
        throw DbError(ErrorKind::Syntax,
                      QStringLiteral("عدد القيم (%1) لا يطابق عدد المواضع في الجملة").arg(params.size()));
    const int bound = bindAll(st, params);
    if (bound != SQLITE_OK) {
        if ((bound & 0xff) == SQLITE_TOOBIG)
            throw DbError(ErrorKind::TooBig, QStringLiteral("قيمة أكبر مما تحفظه قاعدة البيانات"));
        fail(bound, QString());
    }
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
    Use use(*this, sql, false);
    bind(use.get(), params);
    int rc;
    do { rc = sqlite3_step(use.get()); } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) fail(rc, QString());
    return sqlite3_changes(db_);
}

Recordset Connection::read(const QString& sql, const QVariantList& params, bool tableBacked) {
    Use use(*this, sql, true);
    const QString& table = use.table();
    if (tableBacked && table.isEmpty())
        throw DbError(ErrorKind::Syntax, QStringLiteral("لا يمكن تعديل نتيجة هذا الاستعلام: %1").arg(isolated(sql)));
    sqlite3_stmt* st = use.get();
    bind(st, params);
    Recordset rs;
    // The columns are read after the first step: a kept statement whose
    // table changed since is prepared again there, with its new columns.
    int rc = sqlite3_step(st);
    const int n = sqlite3_column_count(st);
    int rowidCol = -1;
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st, i));
        if (rowidCol < 0 && name == QLatin1String(RowidColumn)) rowidCol = i;
        else rs.fields_.append(name);
    }
    std::vector<std::string> lastTexts(size_t(std::max(n, 0)));
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        QVector<QVariant> row;
        row.reserve(rs.fields_.size());
        // A text equal to the one above it in its column shares that one's
        // string: a class's rows repeat its section, its subject and their
        // flags in every row, and each would be decoded and kept again. The
        // row above's bytes are kept beside it to compare with.
        const QVector<QVariant>* above = rs.rows_.isEmpty() ? nullptr : &rs.rows_.constLast();
        for (int i = 0; i < n; ++i) {
            if (i == rowidCol) {
                rs.rowids_.append(sqlite3_column_int64(st, i));
                continue;
            }
            // The column's value taken once and read through it: the rows of
            // a class are thousands of cells a batch, and each sqlite3_column_*
            // call finds the column again. (The value is read on this thread
            // only, before the next step, as SQLite allows.)
            sqlite3_value* value = sqlite3_column_value(st, i);
            const char* text = sqlite3_value_type(value) == SQLITE_TEXT
                                   ? reinterpret_cast<const char*>(sqlite3_value_text(value))
                                   : nullptr;
            if (!text) {
                row.append(columnValue(st, i));
                continue;
            }
            const int size = sqlite3_value_bytes(value);
            std::string& last = lastTexts[size_t(i)];
            // The value above is a string only when its bytes are `last`.
            if (above && (*above)[row.size()].typeId() == QMetaType::QString && last.size() == size_t(size) &&
                std::memcmp(last.data(), text, size_t(size)) == 0) {
                row.append((*above)[row.size()]);
                continue;
            }
            last.assign(text, size_t(size));
            row.append(QVariant(QString::fromUtf8(text, size)));
        }
        if (rowidCol < 0) rs.rowids_.append(-1);
        rs.rows_.append(std::move(row));
    }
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
    Use use(*this, sql, false);
    bind(use.get(), params);
    QVariant out;
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW && sqlite3_column_count(use.get()) > 0) out = columnValue(use.get(), 0);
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

Statement::Statement(Connection& connection, const QString& sql)
    : c_(connection), lease_(connection.lease(sql, false)) {}

Statement::~Statement() { c_.letGo(lease_); }

void Statement::bindValue(int slot, const QVariant& value) {
    if (lease_.opening != c_.opening_ || !c_.isOpen()) return; // step() tells
    if (value.typeId() == QMetaType::QString) return bindValue(slot, *static_cast<const QString*>(value.constData()));
    const int rc = velmora::db::bindValue(lease_.st, slot, value);
    if (rc != SQLITE_OK && failed_ == 0) failed_ = rc;
}

void Statement::bindValue(int slot, const QString& value) {
    if (lease_.opening != c_.opening_ || !c_.isOpen()) return; // step() tells
    // As UTF-8, the database's own encoding, converted here at once rather
    // than by SQLite character by character as it writes the row; the bytes
    // are held until the next run, so SQLite reads them where they are. A
    // null text is stored as "", as a variant holding it is.
    if (size_t(slot) > held_.size()) held_.resize(size_t(slot));
    // Into the slot's own buffer, which keeps its room from run to run.
    QByteArray& bytes = held_[size_t(slot) - 1];
    bytes.resize(value.size() * 3);
    bytes.truncate(encoder_.appendToBuffer(bytes.data(), value) - bytes.data());
    const int rc = bytes.size() > std::numeric_limits<int>::max()
                       ? SQLITE_TOOBIG
                       : sqlite3_bind_text(lease_.st, slot, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK && failed_ == 0) failed_ = rc;
}

int Statement::step(int bound) {
    c_.requireOpen();
    if (lease_.opening != c_.opening_)
        throw DbError(ErrorKind::NotOpen, QStringLiteral("الاتصال بقاعدة البيانات أغلق"));
    sqlite3_stmt* st = lease_.st;
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } reset{st};
    const int refused = failed_;
    failed_ = 0;
    if (sqlite3_bind_parameter_count(st) != bound)
        throw DbError(ErrorKind::Syntax, QStringLiteral("عدد القيم (%1) لا يطابق عدد المواضع في الجملة").arg(bound));
    if (refused != SQLITE_OK) {
        if ((refused & 0xff) == SQLITE_TOOBIG)
            throw DbError(ErrorKind::TooBig, QStringLiteral("قيمة أكبر مما تحفظه قاعدة البيانات"));
        c_.fail(refused, QString());
    }
    int rc;
    do { rc = sqlite3_step(st); } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) c_.fail(rc, QString());
    return sqlite3_changes(c_.db_);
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

ReadTogether::ReadTogether(Connection& connection) noexcept {
    if (!connection.isOpen() || !sqlite3_get_autocommit(connection.handle())) return;
    if (sqlite3_exec(connection.handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
        c_ = &connection;
        return;
    }
    // The reads go on one by one, as they would without it.
    log::failure(lcDb(), QStringLiteral("taking the reads of %1 together").arg(connection.path()),
                 QString::fromUtf8(sqlite3_errmsg(connection.handle())));
}

ReadTogether::~ReadTogether() {
    if (!c_ || !c_->isOpen() || sqlite3_get_autocommit(c_->handle())) return;
    if (sqlite3_exec(c_->handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    log::failure(lcDb(), QStringLiteral("ending the reads of %1 taken together").arg(c_->path()),
                 QString::fromUtf8(sqlite3_errmsg(c_->handle())));
    // Never left inside the transaction.
    sqlite3_exec(c_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace velmora::db
