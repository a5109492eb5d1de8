#include "MarksScheme.h"

#include "data/DataRoot.h"
#include "data/MarksData.h"
#include "platform/BidiText.h"
#include "platform/Seams.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QHash>

#include <cmath>
#include <optional>

namespace velmora::printing {

// ---- SubjectKey ----

QString SubjectKey(const QString& course, const QString& subjectToPrint) {
    QString key;
    key.reserve(course.size());
    for (const QChar c : course)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) key += c; // ASCII digits only
    key = key.trimmed();

    // Compared as they stand, without a string made for each: a batch
    // finds the key of every sheet.
    auto equalsAny = [&key](std::initializer_list<const char16_t*> texts) {
        for (const char16_t* t : texts)
            if (QStringView(key) == QStringView(t)) return true;
        return false;
    };
    auto contains = [&key](const char16_t* t) { return key.contains(QStringView(t)); };

    if (equalsAny({u"اللغة العربية"})) key = QStringLiteral("كفايات لغوية");
    if (equalsAny({u"حديث", u"فقه", u"توحيد", u"تفسير"})) key = QStringLiteral("العلوم الشرعية");
    if (equalsAny({u"فيزياء", u"كيمياء", u"أحياء"})) key = QStringLiteral("العلوم الطبيعية");
    if (contains(u"بيئة")) key = QStringLiteral("العلوم الطبيعية");
    if (equalsAny({u"تاريخ", u"جغرافيا"})) key = QStringLiteral("اجتماعيات");
    if (contains(u"حياتية")) key = QStringLiteral("مهارات حياتية");
    if (contains(u"إدارية")) key = QStringLiteral("علوم إدارية");
    if (contains(u"بحث")) key = QStringLiteral("بحث");
    if (contains(u"عملي")) key = QStringLiteral("التدريب العملي");
    if (contains(u"التربية الفنية")) key = QStringLiteral("التربية الفنية");
    if (contains(u"صحية ونسوية")) key = QStringLiteral("صحية ونسوية");
    if (contains(u"بدنية")) key = QStringLiteral("تربية صحية وبدنية");
    if (subjectToPrint == QLatin1String("quran")) key = QuranSubjectKey;
    return key;
}

// ---- lookups ----

void openMarksData(db::Connection& connection) {
    // A missing file comes back from the seed; when it cannot be made, the
    // reason goes with the failure to open it.
    QString notMade;
    data::ensureMarksData(&notMade);
    try {
        connection.Open(data::marksConnectionText());
    } catch (const db::DbError& e) {
        if (notMade.isEmpty()) throw;
        throw db::DbError(e.kind(), e.message() + QLatin1Char('\n') + notMade);
    }
}

QString schemesKeptLine() {
    return QStringLiteral("لإضافة المادة: توزيع الدرجات محفوظ في الملف %1 (الجدول %2)")
        .arg(isolatedPath(QDir::toNativeSeparators(data::DataRoot::databaseFile(data::MarksDataFile))),
             isolated(QStringLiteral("sujects_info")));
}

db::Recordset schemeRows(db::Connection& connection, const QString& subjectKey) {
    return connection.query(MarksSql::SchemeOfCourse, {subjectKey});
}

db::Recordset titleRows(db::Connection& connection, const QString& kind) {
    return connection.query(MarksSql::TitlesOfKind, {kind});
}

db::Recordset courseRows(db::Connection& connection, const QString& kind) {
    return connection.query(MarksSql::CoursesOfKind, {kind});
}

bool readMarksScheme(db::Connection& connection, const QString& subjectKey, MarksScheme& scheme) {
    db::Recordset course = schemeRows(connection, subjectKey);
    if (course.recordCount() == 0) return false;
    course.MoveFirst();
    MarksScheme s;
    s.subjectKey = subjectKey;
    s.kind = course.text(QStringLiteral("kind"));
    for (int i = 1; i <= MarksComponentCount; ++i) {
        const QString column = QStringLiteral("D%1").arg(i);
        const QString value = course.text(column);
        if (value != QLatin1String("-")) s.components.push_back({value, column, QString()});
    }
    db::Recordset titles = titleRows(connection, s.kind);
    if (titles.recordCount() == 0)
        throw db::DbError(db::ErrorKind::NoCurrentRow,
                          QStringLiteral("لا توجد في ملف توزيع الدرجات عناوين للتصنيف رقم %1 (المادة %2)")
                              .arg(s.kind, subjectKey));
    titles.MoveFirst();
    for (MarksComponent& c : s.components) c.title = titles.text(c.column);
    scheme = std::move(s);
    return true;
}

namespace {
struct KeptSchemes {
    db::Connection connection;
    QString connectionText;
    QHash<QString, std::optional<MarksScheme>> byKey; // no value: the key has no scheme
};
} // namespace

bool findMarksScheme(const QString& subjectKey, MarksScheme& scheme) {
    static seams::Seam<KeptSchemes> keptSeam(
        "printing: marks schemes read", seams::Kind::State,
        [](KeptSchemes& k) {
            k.connection.Close();
            k.connectionText.clear();
            k.byKey.clear();
        },
        [](const KeptSchemes& k) { return !k.connection.isOpen() && k.byKey.isEmpty(); });
    KeptSchemes& kept = keptSeam.get();
    const QString text = data::marksConnectionText();
    if (!kept.connection.isOpen() || kept.connectionText != text || kept.connection.changedSinceOpen()) {
        kept.byKey.clear();
        kept.connection.Close();
        openMarksData(kept.connection);
        kept.connectionText = text;
        kept.connection.changedSinceOpen(); // from here on, other writers are seen
    }
    auto it = kept.byKey.constFind(subjectKey);
    if (it == kept.byKey.constEnd()) {
        MarksScheme read;
        const bool found = readMarksScheme(kept.connection, subjectKey, read);
        it = kept.byKey.insert(subjectKey, found ? std::optional<MarksScheme>(std::move(read)) : std::nullopt);
    }
    if (!it->has_value()) return false;
    scheme = **it;
    return true;
}

bool isFinalComponent(const QString& title) { return title.contains(QStringLiteral("نهائي")); }

// ---- columns ----

MarksColumnPlan planMarksColumns(const QVector<MarksComponent>& components, bool semesterEnd, bool landscape) {
    MarksColumnPlan plan;
    if (!semesterEnd) {
        plan.columns.push_back({QStringLiteral("التقدير"), QStringLiteral("-"), 0, 0});
        plan.columns.push_back({QStringLiteral("المجموع"), QStringLiteral("-"), 0, 0});
    }
    for (const MarksComponent& c : components) {
        if (!semesterEnd && isFinalComponent(c.title)) continue;
        plan.columns.push_back({c.title, c.maximum, 0, 0});
        bool ok = false;
        const double value = c.maximum.trimmed().toDouble(&ok);
        if (ok && std::isfinite(value)) plan.total += value;
    }
    if (!semesterEnd) plan.columns[1].lower = generalNumber(plan.total);
    plan.p = int(plan.columns.size()) + 1;
    plan.width = (landscape ? LandscapeColumnArea : PortraitColumnArea) / plan.p;
    for (int i = 0; i < plan.columns.size(); ++i) {
        plan.columns[i].left = i * plan.width;
        plan.columns[i].width = plan.width;
    }
    return plan;
}

QString generalNumber(double value) {
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString gradeLegend(double total) {
    auto pct = [total](double x) { return total * x / 100; };
    const QString bar = QStringLiteral("     |     ");
    return QStringLiteral("ممتاز: ") + generalNumber(pct(90)) + QStringLiteral(" - ") + generalNumber(pct(100)) +
           bar + QStringLiteral(" جيد جدًا: ") + generalNumber(pct(80)) + QStringLiteral(" - ") +
           generalNumber(pct(90) - 0.1) + bar + QStringLiteral(" جيد : ") + generalNumber(pct(65)) +
           QStringLiteral(" - ") + generalNumber(pct(80) - 0.1) + bar + QStringLiteral(" مقبول: ") +
           generalNumber(pct(50)) + QStringLiteral(" - ") + generalNumber(pct(65) - 0.1);
}

} // namespace velmora::printing
