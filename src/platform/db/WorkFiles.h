#pragma once
// Files being written under a temporary name beside their final one (a
// database being built, an export being saved). The name carries the
// writing process's id, so that what a killed run left behind can be told
// from what a running copy is still writing.
#include <QRegularExpression>
#include <QString>

namespace velmora::db {

// The program's work files begin so, wherever they are written (the
// Documents folder's PDFs, the Desktop's exports): hidden, and told apart
// from the user's files.
inline const QString WorkFilePrefix = QStringLiteral(".velmora-");

// prefix + this process's id + "-" + random hex + suffix, e.g.
// ".velmora-4711-9f3ac2e1d0b4a7c8.xlsx.part".
QString workFileName(const QString& prefix, const QString& suffix);

// Removes the files of `folder` whose names are prefix<pid>-<hex> followed
// by anything (the writer's own later names, a journal, a temporary copy)
// when no process of that id is running. Files of a running process stay,
// this process's own too. Names matching `unstamped` (an older form
// without the id) go only when not changed for `quietSeconds`, long past
// any write. Returns how many files were removed.
int sweepWorkFiles(const QString& folder, const QString& prefix,
                   const QRegularExpression& unstamped = QRegularExpression(), int quietSeconds = 600);

// Moves a finished work file to its place in the same folder: over a file
// there when `replace`, else never (EEXIST when the name is taken). 0, or the
// system's error number.
int moveIntoPlace(const QString& work, const QString& target, bool replace);

} // namespace velmora::db
