#pragma once
// The program folder: where the Database folder and the program's other data
// files live.
#include <QString>

namespace velmora::data {

class DataRoot {
public:
    // VELMORA_HOME when set; otherwise the executable's folder when it holds
    // a writable Database folder (a portable copy); otherwise
    // $XDG_DATA_HOME/velmora. Created when missing.
    static QString path();
    // The rule of path() on given values: the VELMORA_HOME text, the
    // executable's folder and the XDG data folder. Nothing is created.
    static QString choosePath(const QString& velmoraHome, const QString& exeDir, const QString& dataHome);
    // <program folder>/Database
    static QString databaseFolder();
    // A file of the program folder or of Database, resolved without regard to case.
    static QString file(const QString& relative);
    static QString databaseFile(const QString& fileName);
    // On the first start (no Database folder yet) creates the folder with
    // fresh databases of the right schemas. Once the folder exists nothing
    // in it is created or replaced, but for marks_data.mdb, which is made
    // again from its seed when it is missing (see MarksData.h). Returns false
    // with a message on failure.
    static bool ensureCreated(QString* error = nullptr);
};

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<program folder>\Database\<file>"
// followed by ";Mode=Read|Write" unless withMode is false.
QString connectionText(const QString& fileName = QStringLiteral("MyDatabase.mdb"), bool withMode = true);

// Path resolution without regard to case, per component.
QString resolvePath(const QString& path);

} // namespace velmora::data
