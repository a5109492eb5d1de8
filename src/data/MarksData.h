#pragma once
// Database/marks_data.mdb, the marks schemes: made from the seed text compiled
// into the program (src/data/seed/marks_data.sql) whenever the file is
// missing; an existing file, sound or not, is never replaced.
#include <QString>

namespace velmora::data {

inline const QString MarksDataFile = QStringLiteral("marks_data.mdb");

// The seed text: the two tables and their rows, as SQL.
QString marksDataSeed();

// Makes Database/marks_data.mdb from the seed when no such file exists (the
// Database folder must exist). The file is built beside its final name and
// moved into place only when complete. Returns true when the file exists
// afterwards (made now or already there); false with an Arabic message when
// it could not be made.
bool ensureMarksData(QString* error = nullptr);

// Builds a marks database from the seed at `path`, replacing nothing: fails
// when the path exists. Throws db::DbError.
void createMarksData(const QString& path);

// The connection text both readers open the file with: read-only.
QString marksConnectionText();

} // namespace velmora::data
