#include "data/SectionList.h"

#include "platform/db/Collation.h"
#include "platform/db/Connection.h"

#include <algorithm>

namespace velmora::data {

namespace {
const QString CourseWord = QStringLiteral("الشعبة");
const QString SecondaryWord = QStringLiteral("الثانوي");
} // namespace

SectionKind classifySection(const QString& entry) {
    const QStringList pieces = entry.split(QLatin1Char(' '));
    return pieces.value(0) == CourseWord ? SectionKind::Course : SectionKind::Track;
}

bool isSecondaryTrackClass(const QString& entry) {
    const QStringList pieces = entry.split(QLatin1Char(' '));
    return pieces.size() > 1 && pieces.at(1) == SecondaryWord;
}

bool SectionListBuilder::add(const QVariant& value) {
    // A null section is never listed and is not remembered either.
    if (value.isNull() || !value.isValid()) return false;
    const QString text = value.toString();
    const bool take = text != previous_ && !(skipDash_ && text == QLatin1String("-"));
    previous_ = text;
    if (take) entries_ << text;
    return take;
}

namespace {
QStringList takeSorted(SectionListBuilder& builder, db::Connection& connection, const QString& sql) {
    const db::Recordset rs = connection.query(sql);
    QStringList values;
    values.reserve(rs.recordCount());
    for (int row = 0; row < rs.recordCount(); ++row) values << rs.valueAt(row, 0).toString();
    sortSectionTexts(values);
    QStringList taken;
    for (const QString& v : values)
        if (builder.add(v)) taken << v;
    return taken;
}
} // namespace

void sortSectionTexts(QStringList& texts) {
    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return db::compareArabic(a, b) < 0; });
}

QStringList SectionListBuilder::addCourseSections(db::Connection& connection) {
    return takeSorted(*this, connection, CourseSectionsSql);
}

QStringList SectionListBuilder::addTrackClasses(db::Connection& connection) {
    return takeSorted(*this, connection, TrackClassesSql);
}

QStringList buildSectionEntries(db::Connection& connection, bool skipDash) {
    SectionListBuilder builder(skipDash);
    builder.addCourseSections(connection);
    builder.addTrackClasses(connection);
    return builder.entries();
}

} // namespace velmora::data
