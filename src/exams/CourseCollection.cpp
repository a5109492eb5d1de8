#include "exams/CourseCollection.h"

#include "data/MainShell.h"
#include "data/SectionList.h"
#include "data/SharedState.h"
#include "platform/ui/SelectorCombo.h"

namespace velmora::exams {

const QStringList& excludingWords() {
    static const QStringList words = {
        QStringLiteral("قرآن"),  QStringLiteral("بدنية"), QStringLiteral("العربية"), QStringLiteral("حياتية"),
        QStringLiteral("مهنية"), QStringLiteral("إدارية"), QStringLiteral("نسوية"),  QStringLiteral("عملي"),
        QStringLiteral("فنية"),  QStringLiteral("حاسب"),
    };
    return words;
}

bool isExcludedCourse(const QString& course) {
    for (const QString& w : excludingWords())
        if (course.contains(w)) return true;
    return false;
}

QString shortCourseName(const QString& course) {
    QString text = course;
    text.remove(QStringLiteral("ومصادر المعلومات"));
    text.remove(QStringLiteral("نفسية وإجتماعية"));
    return text;
}

QVector<SectionCourse> collectCourses(data::MainShell* shell) {
    QVector<SectionCourse> out;
    if (!shell) return out;
    ui::SelectorCombo* sections = shell->sectionSelector();
    ui::SelectorCombo* subjects = shell->subjectSelector();
    if (!sections || !subjects) return out;
    data::FillingLists = false;
    for (int i = 0; i < sections->entryCount(); ++i) {
        sections->setListIndex(i); // runs the main window's refill of Sho3bah_2
        const QString section = sections->listText();
        if (!data::isCourseSection(section)) continue;
        for (int j = 0; j < subjects->entryCount(); ++j) {
            subjects->setListIndex(j);
            const QString course = subjects->listText();
            if (!isExcludedCourse(course)) out.append({course, section});
        }
    }
    return out;
}

} // namespace velmora::exams
