#pragma once
// The stand-in for an ADO connection to a Jet database: a connection to an
// SQLite file, opened from the same connection texts the program has always
// written. Values always go in as bound parameters.
#include "DbError.h"
#include "Recordset.h"

#include <QString>
#include <QStringEncoder>
#include <QVariant>
#include <QVariantList>

#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora::db {

// What a connection text asks for.
struct ConnectionSpec {
    QString path;          // the Data Source, with "\" turned into "/"
    bool readOnly = false; // Mode=Read
    // Reads "Provider=...;Data Source=...;Mode=..." (keys without regard to
    // case, blanks around keys and values ignored). Throws DbError(Other) when
    // there is no Data Source.
    static ConnectionSpec parse(const QString& connectionText);
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file the connection text names. A missing file is never
    // created (NotFound); a file that is not an SQLite database is refused
    // (NotADatabase) and left as it was. At the first open of a file in the
    // run (and again when it changed behind the program's back) the whole
    // file is checked (PRAGMA quick_check): a damaged file is refused with
    // NotADatabase and never written to; a busy or locked one gives Busy.
    // A write that died half done (a crash, a power cut) is rolled back by
    // SQLite from its hot journal before anything else, for a connection
    // that only reads as well: that is no damage, and the file opens.
    void Open(const QString& connectionText);
    void openFile(const QString& path, bool readOnly = false);
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const { return readOnly_; }
    const QString& path() const { return path_; }
    void Close();

    // Runs a statement that returns no rows; returns the rows it changed.
    int Execute(const QString& sql, const QVariantList& params = {});
    // Reads all rows of a query into a static snapshot.
    Recordset query(const QString& sql, const QVariantList& params = {});
    // Like query, for a SELECT over one table: the snapshot can add, change
    // and delete rows of that table through AddNew/Update/Delete.
    Recordset openTable(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    bool tableExists(const QString& table);

    qint64 lastInsertRowid() const;
    sqlite3* handle() const { return db_; }

    // Raises the DbError that matches SQLite's last error on this connection.
    [[noreturn]] void fail(int code, const QString& context) const;

    // How long a statement waits for another program's lock (default 5 s).
    static void setBusyTimeout(int ms);
    static int busyTimeout();
    // Forgets what the whole-file checks found, so that the next open of
    // every file checks it again.
    static void forgetFileChecks();

    // Whether the file changed behind this connection: replaced by another
    // file (or touched) since it was opened, or written by another connection
    // since the first call. What was read from it and kept may be stale then.
    bool changedSinceOpen();

    // What tells whether the file's rows may have changed between two looks:
    // the open, the rows this connection changed so far, and SQLite's count
    // of other connections' commits. Equal stamps: nothing was written.
    struct WriteStamp {
        quint64 opening = 0;
        qint64 own = -1, others = -1;
        bool operator==(const WriteStamp& o) const {
            return opening == o.opening && own == o.own && others == o.others;
        }
    };
    WriteStamp writeStamp();

    // Statements are prepared once per connection and kept, keyed by their
    // SQL text, for the next run of the same text (up to this many texts;
    // the least recently used one goes first). Each run binds its values
    // afresh and leaves the statement reset, whether it succeeded or not.
    static constexpr int StatementCacheSize = 64;
    int cachedStatements() const { return int(plain_.size() + reads_.size()); }

private:
    friend class Recordset;
    friend class Transaction;
    friend class Statement;
    struct Cached {
        sqlite3_stmt* st = nullptr;
        QString table;   // reads: the one table whose rows carry their rowid
        quint64 lastUse = 0;
        int held = 0;    // runs or Statement objects using it now
    };
    using Cache = std::unordered_map<QString, Cached>;
    // A statement taken for a run: the cached one, or (when that is held
    // already) one of its own, finalised when let go.
    struct Lease {
        Cached* entry = nullptr;
        sqlite3_stmt* st = nullptr;
        QString table;
        quint64 opening = 0;
    };
    class Use;
    Lease lease(const QString& sql, bool tableRead);
    void letGo(Lease& lease) noexcept;
    sqlite3_stmt* compile(const QString& sql, const QString& text);
    void bind(sqlite3_stmt* st, const QVariantList& params);
    void dropStatements();
    Recordset read(const QString& sql, const QVariantList& params, bool tableBacked);
    void checkWholeFile();
    void requireOpen() const;

    sqlite3* db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    Cache plain_;  // Execute, scalar: the text as given
    Cache reads_;  // query, openTable: with the rowid of a single table
    quint64 uses_ = 0;
    quint64 opening_ = 0; // counts the opens: a lease of an earlier one is not reset
    struct Stamp {
        quint64 device = 0, inode = 0;
        qint64 size = -1, mtimeNs = 0;
        qint64 dataVersion = -1;
    } opened_;
    Stamp stampNow();
};

// A statement run many times with new values, as the rows of an import are
// written: prepared once (kept in the connection's cache), each run binds
// the values given to ?1, ?2, ... in order, steps it to its end and resets
// it. A Statement must not outlive its connection's open file.
//
//     db::Statement insert(connection, data::InsertClassRowSql);
//     for (const auto& r : rows) insert.run(r.d0, r.d1, r.d3, r.d7);
class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Returns the rows changed. Throws DbError; the statement is reset and
    // ready for the next values either way.
    template <typename... V>
    int run(const V&... values) {
        int slot = 0;
        (bindValue(++slot, values), ...);
        return step(slot);
    }

private:
    void bindValue(int slot, const QVariant& value);
    void bindValue(int slot, const QString& value);
    int step(int bound);
    Connection& c_;
    Connection::Lease lease_;
    int failed_ = 0; // the first bind SQLite refused, kept to the step
    std::vector<QByteArray> held_; // the texts bound, by slot, until the next run
    QStringEncoder encoder_{QStringEncoder::Utf8};
};

// A command of text type: SQL with "?" marks, the values for them, and the
// connection it runs on. Running it without a connection raises NotOpen.
struct Command {
    Connection* ActiveConnection = nullptr;
    QString CommandText;
    QVariantList Parameters;

    // Runs a statement that returns no rows; returns the rows it changed.
    int Execute() const;
    // Reads the rows into a static snapshot; an editable one writes back
    // through AddNew/Update/Delete (a SELECT over one table only).
    Recordset open(bool editable = false) const;
};

// Rewrites the Jet-only syntax the program's SQL texts use into SQLite's:
// "DELETE * FROM t" -> "DELETE FROM t". The one place where such rewriting
// happens.
QString rewriteJetSql(const QString& sql);

// RAII transaction: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
private:
    Connection& c_;
    bool done_ = false;
};

// The many small reads of a long run (a batch of sheets, each with its
// roster) taken together: while it lives the connection holds one read
// transaction, so that the file's lock is taken, and the file checked, once
// for them all rather than once a query, and every query sees one state of
// the file. Other connections and programs still read; a writer waits for
// its end. Nothing when the connection is closed or already in a
// transaction. For reads: it ends with COMMIT (a write made meanwhile is
// kept), and a failure to begin or end it is logged and leaves the
// connection as it was.
class ReadTogether {
public:
    explicit ReadTogether(Connection& connection) noexcept;
    ~ReadTogether();
    ReadTogether(const ReadTogether&) = delete;
    ReadTogether& operator=(const ReadTogether&) = delete;

private:
    Connection* c_ = nullptr;
};

} // namespace velmora::db
