#pragma once
// The courses both planning boards lay out as cards: collected by stepping the
// main window's section selector through every entry, so that each step
// refills the subject selector, and reading the subjects of each course
// section. Courses that are not sat in the exam halls are left out.
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::data {
class MainShell;
}

namespace velmora::exams {

// The words that keep a course off the boards, matched anywhere in its name.
const QStringList& excludingWords();
bool isExcludedCourse(const QString& course);

// The course as a card shows it: "ومصادر المعلومات" and "نفسية وإجتماعية"
// removed (both when both occur), the blank before them kept.
QString shortCourseName(const QString& course);

struct SectionCourse {
    QString course;  // as the subject selector lists it
    QString section; // the course section it was listed under
};

// Sets FillingLists false, selects each entry of the shell's Sho3bah_1 in
// turn and, for a course section, each entry of Sho3bah_2, and returns every
// course not excluded, in that order (a course of two sections twice). The
// selectors stay on the last entries stepped. No shell: no course.
QVector<SectionCourse> collectCourses(data::MainShell* shell);

} // namespace velmora::exams
