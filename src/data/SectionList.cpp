#include "data/SectionList.h"

#include "platform/db/Connection.h"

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

QStringList SectionListBuilder::addCourseSections(db::Connection& connection) {
    db::Recordset rs = connection.query(CourseSectionsSql);
    QStringList taken;
    for (int row = 0; row < rs.recordCount(); ++row) {
        const QVariant v = rs.valueAt(row, 0);
        if (add(v)) taken << v.toString();
    }
    return taken;
}

QStringList SectionListBuilder::addTrackClasses(db::Connection& connection) {
    db::Recordset rs = connection.query(TrackClassesSql);
    QStringList taken;
    for (int row = 0; row < rs.recordCount(); ++row) {
        const QVariant v = rs.valueAt(row, 0);
        if (add(v)) taken << v.toString();
    }
    return taken;
}

QStringList buildSectionEntries(db::Connection& connection, bool skipDash) {
    SectionListBuilder builder(skipDash);
    builder.addCourseSections(connection);
    builder.addTrackClasses(connection);
    return builder.entries();
}

} // namespace velmora::data
