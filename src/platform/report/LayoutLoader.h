#pragma once
// Reads layout files (JSON, format in src/layouts/README.md) into the model
// and checks them: the five sections by their names, element names unique in
// the layout without regard to case, known kinds and properties, elements
// inside the report width and their section. Any fault throws
// ReportError(BadLayout) naming the file and the element.
#include "Layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace velmora::report {

class LayoutLoader {
public:
    // Folder of the stored layouts among the program's resources.
    static QString storedFolder(); // ":/layouts"
    static QStringList storedNames();
    static std::unique_ptr<ReportLayout> loadStored(const QString& name);
    // Loads a layout file; blocks named by "use" are read from the "blocks"
    // folder beside it, images relative to it.
    static std::unique_ptr<ReportLayout> loadFile(const QString& path);
    // Parses a layout text; `folder` is where its blocks and images lie.
    static std::unique_ptr<ReportLayout> parse(const QByteArray& json, const QString& origin,
                                               const QString& folder);
};

} // namespace velmora::report
