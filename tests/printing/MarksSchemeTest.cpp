// The marks schemes without a layout: the course key, the seed and its file,
// the lookups, the column plan and the grade bands.
#include "support/TestSupport.h"

#include "data/DataRoot.h"
#include "data/MarksData.h"
#include "platform/db/Connection.h"
#include "printing/MarksScheme.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::printing;

TEST(SubjectKey, NormalisesCourseNames) {
    struct Case {
        const char* course;
        const char* toPrint;
        const char* key;
    } cases[] = {
        {"فيزياء 1", "", "العلوم الطبيعية"},
        {"  كيمياء 2  ", "", "العلوم الطبيعية"},
        {"أحياء", "", "العلوم الطبيعية"},
        {"علم البيئة 1", "", "العلوم الطبيعية"},
        {"اللغة العربية 3", "", "كفايات لغوية"},
        {"حديث 1", "", "العلوم الشرعية"},
        {"تفسير", "", "العلوم الشرعية"},
        {"جغرافيا", "", "اجتماعيات"},
        {"تاريخ 2", "", "اجتماعيات"},
        {"المهارات الحياتية والأسرية", "", "مهارات حياتية"},
        {"مبادئ العلوم الإدارية 1", "", "علوم إدارية"},
        {"البحث ومصادر المعلومات", "", "بحث"},
        {"التدريب العملي 2", "", "التدريب العملي"},
        {"التربية الفنية 1", "", "التربية الفنية"},
        {"التربية صحية ونسوية", "", "صحية ونسوية"},
        {"التربية البدنية والدفاع عن النفس", "", "تربية صحية وبدنية"},
        // Rules apply in order, each to the result before: "بحث" is no
        // longer "عملي" afterwards.
        {"بحث عملي", "", "بحث"},
        // Only whole names are compared by the equality rules.
        {"فيزياء 1-1", "", "فيزياء -"},
        {"الفيزياء 1", "", "الفيزياء"},
        {"رياضيات 1-1", "", "رياضيات -"},
        // Digits other than 0-9 stay.
        {"رياضيات ١", "", "رياضيات ١"},
        {"فيزياء ٢", "", "فيزياء ٢"},
        // The Quran scheme whatever the course; only "quran" exactly.
        {"رياضيات 1", "quran", "القرآن الكريم ت"},
        {"التربية البدنية", "quran", "القرآن الكريم ت"},
        {"رياضيات 1", "Quran", "رياضيات"},
        {"12 34", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubjectKey(QString::fromUtf8(c.course), QString::fromUtf8(c.toPrint)), QString::fromUtf8(c.key))
            << c.course << " / " << c.toPrint;
}

namespace {

QVector<MarksComponent> components(std::initializer_list<std::pair<const char*, const char*>> list) {
    QVector<MarksComponent> out;
    int i = 0;
    for (const auto& [max, title] : list)
        out.push_back({QString::fromUtf8(max), QStringLiteral("D%1").arg(++i), QString::fromUtf8(title)});
    return out;
}

QVector<MarksComponent> plainComponents(int n) {
    QVector<MarksComponent> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({QString::number(i), QStringLiteral("D%1").arg(i), QStringLiteral("مكون %1").arg(i)});
    return out;
}

QStringList titlesOf(const MarksColumnPlan& plan) {
    QStringList out;
    for (const MarksColumn& c : plan.columns) out << c.title;
    return out;
}

QList<double> leftsOf(const MarksColumnPlan& plan) {
    QList<double> out;
    for (const MarksColumn& c : plan.columns) out << c.left;
    return out;
}

} // namespace

TEST(MarksColumns, WidthsLeftsAndTotal) {
    const auto scheme = components({{"10", "الأول"}, {"20", "الثاني"}, {"30", "الاختبار النهائي"}});

    // Portrait period sheet: grade, total, the two components that are not final.
    MarksColumnPlan period = planMarksColumns(scheme, false, false);
    EXPECT_EQ(titlesOf(period), QStringList({"التقدير", "المجموع", "الأول", "الثاني"}));
    EXPECT_EQ(period.columns[0].lower, "-");
    EXPECT_EQ(period.columns[1].lower, "30");
    EXPECT_EQ(period.columns[3].lower, "20");
    EXPECT_EQ(period.total, 30);
    EXPECT_EQ(period.p, 5);
    EXPECT_DOUBLE_EQ(period.width, 1566);
    EXPECT_EQ(leftsOf(period), QList<double>({0, 1566, 3132, 4698}));

    // Semester-end: every component, no total.
    MarksColumnPlan end = planMarksColumns(scheme, true, false);
    EXPECT_EQ(titlesOf(end), QStringList({"الأول", "الثاني", "الاختبار النهائي"}));
    EXPECT_EQ(end.p, 4);
    EXPECT_DOUBLE_EQ(end.width, 1957.5);
    EXPECT_EQ(leftsOf(end), QList<double>({0, 1957.5, 3915}));

    // Landscape period sheet.
    EXPECT_DOUBLE_EQ(planMarksColumns(scheme, false, true).width, 2566);

    // No components.
    MarksColumnPlan none = planMarksColumns({}, false, false);
    EXPECT_EQ(none.columns.size(), 2);
    EXPECT_DOUBLE_EQ(none.width, 2610);
    EXPECT_EQ(none.columns[1].lower, "0");
    EXPECT_TRUE(planMarksColumns({}, true, false).columns.isEmpty());

    // Ten and eleven components: every one gets its column, and the total
    // agrees with what is shown.
    MarksColumnPlan ten = planMarksColumns(plainComponents(10), false, false);
    EXPECT_EQ(ten.columns.size(), 12);
    EXPECT_DOUBLE_EQ(ten.width, 7830.0 / 13);
    EXPECT_EQ(ten.columns[1].lower, "55");
    EXPECT_EQ(ten.columns[11].title, "مكون 10");
    MarksColumnPlan eleven = planMarksColumns(plainComponents(11), false, true);
    EXPECT_EQ(eleven.columns.size(), MarksColumnGroups);
    EXPECT_DOUBLE_EQ(eleven.width, 12830.0 / 14);
    EXPECT_EQ(eleven.columns[1].lower, "66");
    EXPECT_DOUBLE_EQ(eleven.columns[12].left, 12 * 12830.0 / 14);
    MarksColumnPlan elevenEnd = planMarksColumns(plainComponents(11), true, false);
    EXPECT_EQ(elevenEnd.columns.size(), 11);
    EXPECT_DOUBLE_EQ(elevenEnd.width, 7830.0 / 12);

    // A maximum that is not a number is shown and left out of the total.
    MarksColumnPlan odd = planMarksColumns(components({{"ممتاز", "أ"}, {"7.5", "ب"}}), false, false);
    EXPECT_EQ(odd.columns[2].lower, "ممتاز");
    EXPECT_EQ(odd.columns[1].lower, "7.5");
}

TEST(MarksColumns, GradeLegendAndNumbers) {
    EXPECT_EQ(gradeLegend(30), QStringLiteral("ممتاز: 27 - 30     |      جيد جدًا: 24 - 26.9     |      جيد : 19.5 - 23.9"
                                              "     |      مقبول: 15 - 19.4"));
    EXPECT_EQ(gradeLegend(0), QStringLiteral("ممتاز: 0 - 0     |      جيد جدًا: 0 - -0.1     |      جيد : 0 - -0.1"
                                             "     |      مقبول: 0 - -0.1"));
    EXPECT_EQ(generalNumber(100), "100");
    EXPECT_EQ(generalNumber(1957.5), "1957.5");
    EXPECT_EQ(generalNumber(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(generalNumber(-0.0), "0");
}

// The seed: seven kinds, every key the course rule can make, maxima adding
// up to 100, final components marked; the file made once and never replaced.
TEST(MarksData, SeedFileAndLookups) {
    test::ScopedHome home;
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    const QString file = home.file("Database/marks_data.mdb");
    ASSERT_TRUE(QFile::exists(file));

    db::Connection c;
    openMarksData(c);
    EXPECT_TRUE(c.isReadOnly());
    for (int kind = 1; kind <= 7; ++kind) {
        const db::Recordset head = titleRows(c, QString::number(kind));
        ASSERT_EQ(head.recordCount(), 1) << kind;
        EXPECT_GT(courseRows(c, QString::number(kind)).recordCount(), 0) << kind;
    }
    const QStringList keys = {"كفايات لغوية", "العلوم الشرعية", "العلوم الطبيعية", "اجتماعيات", "مهارات حياتية",
                              "علوم إدارية", "بحث", "التدريب العملي", "التربية الفنية", "صحية ونسوية",
                              "تربية صحية وبدنية", "القرآن الكريم ت", "الرياضيات", "الفيزياء", "الكيمياء",
                              "الأحياء", "اللغة الإنجليزية", "التقنية الرقمية", "الدراسات الإسلامية",
                              SubjectKey("رياضيات 1-1")};
    for (const QString& key : keys) {
        MarksScheme scheme;
        ASSERT_TRUE(readMarksScheme(c, key, scheme)) << key.toStdString();
        EXPECT_FALSE(scheme.components.isEmpty());
    }
    // Every course: a known kind, numeric maxima adding up to 100, each
    // with a title; at most one row per course.
    const db::Recordset all = c.query("SELECT * FROM sujects_info ORDER BY rowid");
    QSet<QString> seen;
    for (int r = 0; r < all.recordCount(); ++r) {
        const QString subject = all.valueAt(r, "subject").toString();
        EXPECT_FALSE(seen.contains(subject)) << subject.toStdString();
        seen.insert(subject);
        MarksScheme scheme;
        ASSERT_TRUE(readMarksScheme(c, subject, scheme));
        double sum = 0;
        for (const MarksComponent& m : scheme.components) {
            sum += m.maximum.toDouble();
            EXPECT_NE(m.title, "-") << subject.toStdString() << " " << m.column.toStdString();
        }
        EXPECT_EQ(sum, 100) << subject.toStdString();
    }
    MarksScheme quran;
    ASSERT_TRUE(readMarksScheme(c, QuranSubjectKey, quran));
    EXPECT_EQ(quran.components.size(), 11);
    EXPECT_EQ(planMarksColumns(quran.components, false, false).columns.size(), 11); // two finals left out
    c.Close();

    // A damaged file stays as it is, and opening it says so.
    QFile::remove(file);
    test::writeFile(file, "Standard Jet DB");
    EXPECT_TRUE(data::ensureMarksData());
    EXPECT_EQ(test::readFile(file), "Standard Jet DB");
    try {
        openMarksData(c);
        ADD_FAILURE() << "a damaged file was opened";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::NotADatabase);
    }
    // A deleted file comes back.
    QFile::remove(file);
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    EXPECT_TRUE(test::readFile(file).startsWith("SQLite format 3"));
    EXPECT_FALSE(QFile::exists(home.file("Database/.marks_data.mdb.new")));
}

// Every course name of the secondary study plans, in every form Noor lists
// it, finds a marks scheme through its course key.
TEST(MarksData, EveryCourseOfTheStudyPlansHasAScheme) {
    QFile list(QStringLiteral(VELMORA_SOURCE_DIR "/src/data/seed/course_names.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList names;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#'))) names << name;
    }
    // The names trial schools found without a sheet are on the list.
    for (const char* seen : {"الكفايات اللغوية 1-1", "القرآن الكريم وتفسيره 1", "الورشة الفنية 1", "علوم الأرض والفضاء 1-1",
                             "مبادئ علوم الحاسب 1-1"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(seen))) << seen;
    EXPECT_GT(names.size(), 250);

    test::ScopedHome home;
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    db::Connection c;
    openMarksData(c);
    QStringList missing;
    for (const QString& name : names) {
        MarksScheme scheme;
        const QString key = SubjectKey(name);
        if (!readMarksScheme(c, key, scheme) || scheme.components.isEmpty())
            missing << name + QStringLiteral(" → ") + key;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

// Values go in bound: a course name with a quote is found as it is, and
// rows come in the order they were written.
TEST(MarksData, QuotesRoundTripAndOrder) {
    test::ScopedHome home;
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    {
        db::Connection w;
        w.Open(data::connectionText(data::MarksDataFile));
        w.Execute("INSERT INTO sujects_info (subject, kind, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11) "
                  "VALUES (?, '3', '40', '60', '-', '-', '-', '-', '-', '-', '-', '-', '-')",
                  {QStringLiteral("مادة 'أ' و\"ب\"")});
        w.Execute("INSERT INTO sujects_info (subject, kind, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11) "
                  "VALUES (?, '3', '1', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-')",
                  {QStringLiteral("مادة 'أ' و\"ب\"")});
    }
    const QString key = SubjectKey(QStringLiteral("مادة 'أ' و\"ب\" 2"));
    EXPECT_EQ(key, QStringLiteral("مادة 'أ' و\"ب\""));
    db::Connection c;
    openMarksData(c);
    MarksScheme scheme;
    ASSERT_TRUE(readMarksScheme(c, key, scheme));
    ASSERT_EQ(scheme.components.size(), 2); // the first of the two rows
    EXPECT_EQ(scheme.components[1].maximum, "60");
    EXPECT_EQ(scheme.components[1].title, "الواجبات");
    const db::Recordset kind3 = courseRows(c, "3");
    EXPECT_EQ(kind3.valueAt(0, "subject").toString(), "الرياضيات");
    EXPECT_EQ(kind3.valueAt(kind3.recordCount() - 1, "subject").toString(), key);
    EXPECT_FALSE(readMarksScheme(c, "x' OR '1'='1", scheme));
}
