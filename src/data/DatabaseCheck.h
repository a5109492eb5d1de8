#pragma once
// The start-up look at the main database: whether MyDatabase.mdb is there,
// is a database of the program, is sound, is free, has its tables and can
// be written. What is wrong is told once, in Arabic, naming the file, before
// anything else at start-up speaks of the school's data. The file is only
// read, apart from SQLite's own rollback of a write that died half done (a
// crash or a power cut leaves its hot journal), which is no damage.
#include <QString>

namespace velmora::data {

struct DatabaseProblem {
    enum class Kind {
        None,
        Missing,        // no file at its place
        NotAFile,       // a folder where the file should be
        Foreign,        // not a database of this program (an old Access file, say)
        Damaged,        // the whole-file check found damage
        Busy,           // another program holds it locked
        Unreadable,     // the disk or the permissions refuse reading it
        MissingTable,   // a table of the program is not in it
        ReadOnlyFile,   // the file cannot be written
        ReadOnlyFolder  // the Database folder cannot be written (no journal beside the file)
    };
    Kind kind = Kind::None;
    QString path;   // the file looked at
    QString detail; // the missing table's name; SQLite's words for the others

    bool ok() const { return kind == Kind::None; }
    // The data in the file cannot be read at all: the start-up's list and
    // roster steps are skipped, since each would fail the same way.
    bool unusable() const;
    // The red message: what is wrong, the file (isolated), what to do.
    QString message() const;
};

// Looks at the database file at path (by default the program's
// MyDatabase.mdb), reading only.
DatabaseProblem checkMainDatabase(const QString& path = QString());

} // namespace velmora::data
