#include "platform/ui/Fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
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
    // drawn at 0.88 of the asked size its line at 12 pt is 287 twips (two
    // lines fit a 600-twip box) and a full four-part name at 11.25 pt, from
    // the madda of "آل" to the tail of a yeh, is 211 twips high: clear of
    // the lines of a 250-twip row. The other Naskh faces (Noto Naskh Arabic,
    // Amiri) have lines of 400 twips and more and letters that fill a row;
    // they only stand in when the first is missing.
    static const QStringList naskh = {QStringLiteral("Noto Naskh Arabic UI"), QStringLiteral("Noto Naskh Arabic"),
                                      QStringLiteral("Amiri")};
    static const QStringList kufi = {QStringLiteral("Noto Kufi Arabic"), QStringLiteral("Noto Sans Arabic"),
                                     QStringLiteral("Noto Naskh Arabic")};
    static const QStringList sans = {QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic"),
                                     QStringLiteral("DejaVu Sans")};
    constexpr double naskhScale = 0.88;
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

} // namespace velmora::ui
