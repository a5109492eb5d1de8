#include "platform/ui/Fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QHash>

#include <mutex>

namespace velmora::ui {

const QList<FontSubstitution>& fontSubstitutionTable() {
    // Body text in a Naskh face, headings in a Kufi face; "Arial" carries
    // mostly Arabic text here, so an Arabic sans face comes first.
    //
    // The layouts were drawn for a Naskh face with a line of about 300
    // twips at 12 pt whose letters stay well inside a 250-twip row at
    // 11.25 pt. Noto Naskh Arabic UI has the compact line of such a face;
    // drawn at 0.85 of the asked size its line at 12 pt is 278 twips (two
    // lines fit a 600-twip box), and at 11.25 pt its letters from the madda
    // of "آل" to the tail of a yeh take 235 twips: a name sits clear of the
    // lines of a 250-twip row and inside the 256-twip rows of the marks
    // sheet. The other Naskh faces (Noto Naskh Arabic, Amiri) have lines of
    // 400 twips and more and letters that fill a row. The Naskh faces lack
    // the hyphen and the brackets: Noto Sans gives them, with a line no
    // taller than the Naskh one (Amiri's would make "1-1" a taller line).
    static const QStringList naskh = {QStringLiteral("Noto Naskh Arabic UI"), QStringLiteral("Noto Naskh Arabic"),
                                      QStringLiteral("Noto Sans")};
    static const QStringList kufi = {QStringLiteral("Noto Kufi Arabic"), QStringLiteral("Noto Sans Arabic"),
                                     QStringLiteral("Noto Naskh Arabic")};
    static const QStringList sans = {QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic"),
                                     QStringLiteral("DejaVu Sans")};
    constexpr double naskhScale = 0.85;
    static const QList<FontSubstitution> table = {
        {QStringLiteral("Al Murn Cool"), naskh, naskhScale},
        {QStringLiteral("Al Murn Cool-Free"), naskh, naskhScale},
        {QStringLiteral("AL OnWan Far"), kufi},
        {QStringLiteral("Al OnWan"), kufi},
        {QStringLiteral("Arial"), sans},
    };
    return table;
}

void registerFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const FontSubstitution& s : fontSubstitutionTable())
            QFont::insertSubstitutions(s.family, s.substitutes);
    });
}

// Every program that uses these fonts gets the table as soon as its
// application object exists.
Q_COREAPP_STARTUP_FUNCTION(registerFontSubstitutions)

double fontScale(const QString& family) {
    static const QHash<QString, double> scales = [] {
        QHash<QString, double> out;
        for (const FontSubstitution& s : fontSubstitutionTable())
            if (s.scale != 1.0 && !s.substitutes.isEmpty() && QFontDatabase::hasFamily(s.substitutes.first()))
                out.insert(s.family.toLower(), s.scale);
        return out;
    }();
    return scales.value(family.toLower(), 1.0);
}

QFont vbFont(const QString& family, double points, bool bold) {
    registerFontSubstitutions();
    QFont font(family);
    if (points > 0) font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QRectF glyphInk(const QTextLine& line) {
    QRectF ink;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QVector<quint32> glyphs = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF r = raw.boundingRect(glyphs[i]);
            if (!r.isEmpty()) ink |= r.translated(positions[i]);
        }
    }
    return ink;
}

} // namespace velmora::ui
