#pragma once
// The exam timetable board "جدول الاختبارات": one card per examinable course
// (its row count and sections), twenty numbered slots in five rows of four
// beside the day names, and a sections line under each slot. Courses move
// between cards and slots by drag and drop. It shows a plan only: it stores,
// prints and checks nothing. No command opens it.
#include "exams/BoardItems.h"
#include "exams/CourseCollection.h"
#include "exams/Placement.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora::ui {
class SelectorCombo;
}

namespace velmora::exams {

class schedule : public BoardWindow {
    Q_OBJECT
public:
    static constexpr int SlotCount = 20;
    static constexpr int SlotsPerRow = 4;

    schedule();
    ~schedule() override;

    // ---- Public routines ----
    // The row count of a course, kept in subject_count.
    QString GetCount(const QString& subject);
    // The course's sections, each followed by "-", kept in subject_sections.
    QString Get_all_shobah(const QString& subject);

    // ---- Event routines ----
    // Collects the courses, lays out cards, slots and day names, and shows
    // the board centred on the screen.
    void Form_Load();
    // A drop on slot `index` / on card `index`; both act on what was dragged,
    // and a drop of any other kind is ignored.
    void subject_target_DragDrop(int index, const BoardDrag& source);
    void subject_source_DragDrop(int index, const BoardDrag& source);

    const QVector<SectionCourse>& courses() const { return courses_; }
    const Placement& placement() const { return placement_; }
    BoardDrag cardDrag(int index) const { return {DragKind::Card, 0, index, quintptr(this)}; }
    BoardDrag slotDrag(int index) const { return {DragKind::Cell, 0, index, quintptr(this)}; }
    // The caption of the course's card: "<course>: (<rows>) <sections>".
    QString cardCaption(int course) const;
    // The sections text as shown: every "الشعبة" and the final "-" removed.
    static QString shownSections(QString sections);

    // ---- State ----
    int subject_count = 0;
    QString subject_sections;

    // ---- Controls ----
    ui::SelectorCombo* subjects = nullptr;
    QMap<int, BoardLabel*> subject_source; // cards
    QMap<int, BoardLabel*> subject_target; // slots
    QMap<int, BoardLabel*> all_sho;        // sections lines
    QMap<int, QLabel*> Sho3bah;            // day names
    QLabel* lb_subjects_count = nullptr;

private:
    BoardLabel* makeBox(const QString& name, bool transparent);
    void refreshTexts();

    QVector<SectionCourse> courses_;
    QStringList captions_;
    QStringList slotSections_;
    Placement placement_;
};

// The day captions of the slot rows, Sunday to Thursday.
const QStringList& scheduleDayNames();

} // namespace velmora::exams
