#pragma once
#include <QString>

namespace velmora::db {
// The stored file names are spelled with varying case ("Mydatabase.mdb",
// "MyDatabase.mdb"). Resolves each component of a path against what is on
// disk without regard to case; a component that matches nothing is kept as
// given, so a missing file still reads as missing.
QString resolveCaseInsensitive(const QString& path);
}
