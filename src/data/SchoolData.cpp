#include "SchoolData.h"
#include "Schema.h"

#include "platform/Seams.h"

namespace velmora::data {

QString SchoolData::defaultText(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("kl3")) return SchoolDefaults::Admin;
    if (n == QLatin1String("kl4")) return SchoolDefaults::School;
    if (n == QLatin1String("kl2")) return SchoolDefaults::ThisYear;
    if (n == QLatin1String("kl1")) return SchoolDefaults::ThisSemester;
    if (n == QLatin1String("kl6")) return SchoolDefaults::Job;
    if (n == QLatin1String("kl7")) return SchoolDefaults::ThisName;
    if (n == QLatin1String("kl8")) return QStringLiteral("7:00");
    if (n == QLatin1String("kl9")) return QStringLiteral("اسم المعد الأول");
    if (n == QLatin1String("kl12")) return QStringLiteral("اسم المعد الثاني");
    return QString();
}

QString SchoolData::field(const QString& name) const {
    const auto it = fields_.constFind(name.toLower());
    return it != fields_.constEnd() ? *it : defaultText(name);
}

void SchoolData::setField(const QString& name, const QString& text) {
    const QString key = name.toLower();
    const auto it = fields_.constFind(key);
    if (it != fields_.constEnd() && *it == text) return;
    fields_.insert(key, text);
    emit fieldChanged(name, text);
}

void SchoolData::resetToDefaults() {
    const QString loadFile = fields_.value(QStringLiteral("loadfile"));
    const auto keys = fields_.keys();
    fields_.clear();
    if (!loadFile.isEmpty()) fields_.insert(QStringLiteral("loadfile"), loadFile);
    for (const QString& k : keys) emit fieldChanged(k, field(k));
}

void SchoolData::clear() {
    const auto keys = fields_.keys();
    fields_.clear();
    for (const QString& k : keys) emit fieldChanged(k, field(k));
}

SchoolData& schoolData() {
    // Lives for the whole run; between tests the one reset puts every text
    // back to its fresh value.
    static seams::Seam<SchoolData*> instance(
        "data: school data", seams::Kind::State, [](SchoolData*& s) { s->clear(); },
        [](SchoolData* const& s) { return s->holdsDefaults(); }, new SchoolData);
    return *instance.get();
}

} // namespace velmora::data
