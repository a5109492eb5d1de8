#include "students/ClassEntries.h"

namespace velmora::students::ClassEntries {

QString rewriteClassName(const QString& typed) {
    QString name = typed;
    name.replace(QLatin1Char('-'), QLatin1Char(' '));
    name.replace(QStringLiteral("  "), QStringLiteral(" "));
    name.replace(QStringLiteral("  "), QStringLiteral(" "));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name + QStringLiteral(" ") + QStringLiteral("الثانوي") + QStringLiteral(" ");
}

QString makeEntry(const QString& rewrittenName, const QString& number) {
    return rewrittenName + QStringLiteral("-") + number;
}

QStringList classEntryParts(const QString& entry) { return entry.split(QLatin1Char(':')); }

bool isAllNamesGroup(const QString& entry) {
    const QStringList parts = classEntryParts(entry);
    return parts.size() >= 3 && parts.at(2).trimmed() == QLatin1String("*");
}

} // namespace velmora::students::ClassEntries
