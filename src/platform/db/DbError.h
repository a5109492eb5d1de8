#pragma once
// Errors of the database layer. Every failure of SQLite, of a connection text
// or of a field lookup arrives as a DbError with a kind, so that a command can
// decide what to tell the user and keep its data sound.
#include <QString>
#include <exception>
#include <string>

namespace velmora::db {

enum class ErrorKind {
    NotFound,       // the database file does not exist
    NotADatabase,   // the file exists but is not an SQLite database
    ReadOnly,       // a write on a read-only connection or file
    MissingTable,   // a statement names a table the file lacks
    MissingColumn,  // a statement or a field lookup names a missing column
    Constraint,     // a constraint refused the write
    Busy,           // the file stayed locked by another process
    Io,             // the disk failed or is full
    TooBig,         // a value larger than the database stores
    Syntax,         // the SQL text itself is wrong
    NotOpen,        // the connection is not open
    NoCurrentRow,   // BOF or EOF: there is no current row
    Other
};

class DbError : public std::exception {
public:
    DbError(ErrorKind kind, QString message);
    ErrorKind kind() const { return kind_; }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }
private:
    ErrorKind kind_;
    QString message_;
    std::string utf8_;
};

QString errorKindName(ErrorKind kind);

} // namespace velmora::db
