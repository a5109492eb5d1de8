#pragma once
// Fonts by the names the windows and reports use. The system's own Arabic font
// names are not installed here; they are mapped onto installed fonts through
// Qt's family substitution, so QFont("Al Murn Cool") works everywhere.
#include <QFont>
#include <QRectF>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QTextLine;

namespace velmora::ui {

struct FontSubstitution {
    QString family;          // name used by the windows and layouts
    QStringList substitutes; // installed families, tried in order
    // The first substitute's letters drawn at this share of the asked size,
    // so that they take the room the system's own face took (its line and
    // its ink); the others are drawn at the asked size.
    double scale = 1.0;
};

// The substitution table (one place for all font names).
const QList<FontSubstitution>& fontSubstitutionTable();

// Registers the table with QFont; safe to call any number of times. It also
// runs by itself when the application object is created.
void registerFontSubstitutions();

// The share of the asked size a family's letters are drawn at: the scale of
// its table entry when the first substitute is installed, else 1.
double fontScale(const QString& family);

// A font of the given family and point size (fractions such as 12.75 kept).
QFont vbFont(const QString& family, double points, bool bold = false);

// The ink of the glyphs a laid-out line draws, in its layout's coordinates:
// where its letters, dots and marks really stand, which the line's advance
// and ascent only estimate.
QRectF glyphInk(const QTextLine& line);

} // namespace velmora::ui
