#include "platform/ui/Fonts.h"

#include <QCoreApplication>

#include <mutex>

namespace velmora::ui {

const QList<FontSubstitution>& fontSubstitutionTable() {
    // Body text in a Naskh face, headings in a Kufi face; "Arial" carries
    // mostly Arabic text here, so an Arabic sans face comes first.
    static const QStringList naskh = {QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Amiri"),
                                      QStringLiteral("Noto Sans Arabic")};
    static const QStringList kufi = {QStringLiteral("Noto Kufi Arabic"), QStringLiteral("Noto Sans Arabic"),
                                     QStringLiteral("Noto Naskh Arabic")};
    static const QStringList sans = {QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans"),
                                     QStringLiteral("DejaVu Sans")};
    static const QList<FontSubstitution> table = {
        {QStringLiteral("Al Murn Cool"), naskh},
        {QStringLiteral("Al Murn Cool-Free"), naskh},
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

QFont vbFont(const QString& family, double points, bool bold) {
    registerFontSubstitutions();
    QFont font(family);
    if (points > 0) font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace velmora::ui
