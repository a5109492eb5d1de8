#pragma once
// The stand-in for an ADO connection to a Jet database: a connection to an
// SQLite file, opened from the same connection texts the program has always
// written. Values always go in as bound parameters.
#include "DbError.h"
#include "Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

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

private:
    friend class Recordset;
    friend class Transaction;
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params);
    Recordset read(const QString& sql, const QVariantList& params, bool tableBacked);
    void checkWholeFile();
    void requireOpen() const;

    sqlite3* db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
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

} // namespace velmora::db
