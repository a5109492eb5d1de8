// The student-list editor over a seeded database: what it lists, and what
// each operation stores for each answer.
#include "UpkeepFixture.h"

#include "students/SchoolInfoIni.h"
#include "students/StudentsReorder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>

using namespace velmora;
using namespace velmora::test;
using students::StudentsReorder;

namespace {

// Both tables are seeded before each test, and seed() can be called again inside a test, which the
// table of operations does for each case.
class EditorTest : public UpkeepFixture {
protected:
    void SetUp() override {
        UpkeepFixture::SetUp();
        seed();
        fillMainSelector();
        // The scale is static, so it outlives a test: one test below leaves it at 0.2, and setting
        // it here gives the next one a reload without pauses.
        StudentsReorder::setPauseScale(0);
    }

    // Both tables are emptied first, so a repeated call gives the same ten rows in T1 and five in
    // masarat. The queries below sort by rowid, so their expected rows follow the order of the
    // calls here.
    void seed() {
        conn().Execute("DELETE FROM T1");
        conn().Execute("DELETE FROM masarat");
        // Section 101: four students of mathematics (one without a record
        // number, one with a quote in his name) and two of Arabic; each list
        // closed by a teacher row without a number.
        course("1", "عبدالله بن علي", "1001", C1, S1);
        course("2", "محمد أحمد", "1002", C1, S1);
        course("3", "سعد بلا سجل", "", C1, S1);
        course("4", "عمر O'Brien", "1004", C1, S1);
        teacher("أ.خالد المعلم", C1, S1);
        // Record 1001 is in both courses of this section and in a track class, so a test can tell
        // whether an operation reached one row, all course rows or masarat as well.
        course("1", "عبدالله بن علي", "1001", C2, S1);
        // The same name without a record number is in both courses. An operation that looked him
        // up by name or by the empty number would touch both rows, and the cases for such students
        // would fail.
        course("2", "سعد بلا سجل", "", C2, S1);
        teacher("أ.فهد", C2, S1);
        course("1", "ناصر", "2001", C1, S2);
        teacher("أ.سالم", C1, S2);
        // Track classes "-1" and "-10", numbers stored out of order.
        track("5", "عبدالله بن علي", "1001", K1);
        // As text "10" sorts before "2" and "2" before "5", so the list order differs both from
        // numeric order and from the order of these calls.
        track("10", "بدر", "3002", K1);
        track("2", "بلا سجل", "", K1);
        track("07", "زياد", "4001", K10);
        track("08", "سامي", "", K10);
    }

    // The section has to be picked before the course, because that pick fills the course selector.
    // Without a course name the selector stays where the load put it, on index 0 for a course
    // section.
    StudentsReorder* open(const QString& entry, const QString& courseName = QString()) {
        StudentsReorder* w = StudentsReorder::instance();
        w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(entry));
        if (!courseName.isEmpty()) w->Sho3bah_2->setListIndex(w->Sho3bah_2->findText(courseName));
        return w;
    }
};

// NoUpdate moves the current row without touching the selection, and setSelected then adds the
// row. Repeated calls therefore build up a multiple selection, which is what the move operation
// works on.
void pick(StudentsReorder* w, std::initializer_list<int> rows) {
    for (int row : rows) {
        w->SelectList->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        w->SelectList->item(row)->setSelected(true);
    }
}

// Makes a row current without selecting it, because edit and delete take the current row and not
// the selection.
void current(StudentsReorder* w, int row) { w->SelectList->setCurrentRow(row, QItemSelectionModel::NoUpdate); }

void target(StudentsReorder* w, const QString& entry) { w->Combo1->setListIndex(w->Combo1->findText(entry)); }

QStringList listTexts(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

} // namespace

TEST_F(EditorTest, LoadCopiesTheSectionListAndListsClassesExactly) {
    // Taken before the editor exists, so the comparison below also shows that loading it left the
    // main selector's entries as they were.
    const QStringList mainEntries = shell->sections->entries();
    StudentsReorder* w = StudentsReorder::instance();
    EXPECT_FALSE(data::FillingLists);
    EXPECT_EQ(w->Sho3bah_1->entries(), mainEntries);
    EXPECT_EQ(w->Combo1->entries(), mainEntries);
    EXPECT_EQ(w->Combo1->listIndex(), -1); // no move target until one is chosen
    EXPECT_EQ(shell->sections->listIndex(), mainEntries.size() - 1);
    // The main window is disabled for as long as the editor is open; the end of this test checks
    // that closing enables it again.
    EXPECT_FALSE(shell->window.isEnabled());

    w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(K1));
    EXPECT_EQ(w->mode(), students::ListMode::Track);
    // isVisibleTo() asks whether the widget would show if its parent did, so the result does not
    // depend on the editor window itself being on screen.
    EXPECT_FALSE(w->Sho3bah_2->isVisibleTo(w));
    // Button 0 deletes from a single course, a choice that has no meaning for a track class.
    EXPECT_FALSE(w->StuDelete[0]->isVisibleTo(w->Picture3));
    // "-1" lists its own students only, by d0 as text.
    EXPECT_EQ(listTexts(w->SelectList), (QStringList{"10 | بدر", "2 | بلا سجل", "5 | عبدالله بن علي"}));

    w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(S1));
    EXPECT_EQ(w->mode(), students::ListMode::Course);
    EXPECT_TRUE(w->Sho3bah_2->isVisibleTo(w));
    EXPECT_EQ(w->Sho3bah_2->entries(), (QStringList{C1, C2}));
    EXPECT_EQ(w->Sho3bah_2->listIndex(), 0);
    // A course list shows the record number where a track list shows d0, and goes by it: the
    // student stored third has an empty number and comes first. The teacher row of the course is
    // not listed.
    EXPECT_EQ(listTexts(w->SelectList),
              (QStringList{" | سعد بلا سجل", "1001 | عبدالله بن علي", "1002 | محمد أحمد", "1004 | عمر O'Brien"}));
    // The first student has no record number, so the rowid is what identifies his row for a later
    // edit or delete.
    EXPECT_GE(w->itemAt(0).rowid, 1);
    EXPECT_EQ(w->itemAt(1).record, "1001");

    w->close();
    EXPECT_TRUE(shell->window.isEnabled());
    EXPECT_EQ(shell->rebuilds, 0); // nothing stored changed
}

TEST_F(EditorTest, OperationsStoreWhatTheAnswerAsks) {
    using Act = std::function<void(StudentsReorder*)>;
    // Each of these helpers returns an action that runs much later, in the loop over the cases, so
    // the lambdas capture their arguments by value; references would be dangling by then.
    const auto add = [](const QString& name, const QString& record, const QString& order) -> Act {
        return [=](StudentsReorder* w) {
            w->lab_move_Click(2);
            w->txAddNewName[0]->setText(name);
            w->txAddNewName[1]->setText(record);
            w->txAddNewName[2]->setText(order);
            w->Command4->click();
        };
    };
    // The row is made current before the panel opens, because the panel takes its student at that
    // moment. An empty order leaves the order field as the panel set it up.
    const auto edit = [](int row, const QString& name, const QString& order) -> Act {
        return [=](StudentsReorder* w) {
            current(w, row);
            w->lab_move_Click(5);
            w->text7[4]->setText(name);
            if (!order.isEmpty()) w->student_order->setText(order);
            w->Command6->click();
        };
    };
    // The scope is the index of the delete button: 0 removes the student from the course, 1 from
    // the section, 2 from the school.
    const auto remove = [](int row, int scope) -> Act {
        return [=](StudentsReorder* w) {
            current(w, row);
            w->lab_move_Click(4);
            w->StuDelete[scope]->click();
        };
    };
    const auto move = [](std::initializer_list<int> rows, const QString& to) -> Act {
        // The array behind an initializer_list is gone by the time the action runs, so the rows
        // are copied into a list that the lambda can own.
        const QList<int> list(rows);
        return [=](StudentsReorder* w) {
            w->lab_move_Click(0);
            for (int r : list) pick(w, {r});
            // An empty target leaves the selector at -1, which is how the case for the refused
            // move is set up.
            if (!to.isEmpty()) target(w, to);
            w->Command1->click();
        };
    };
    const Act renumber = [](StudentsReorder* w) { w->lab_move_Click(6); };

    // Sorting by rowid keeps an updated row in its seeded place and puts an added or copied one at
    // the end, so a changed row and an inserted one look different in the result.
    const QString trackRows = "SELECT d0, d1, d3, d7 FROM masarat ORDER BY rowid";
    const QStringList trackSeed{"5|عبدالله بن علي|1001|" + K1, "10|بدر|3002|" + K1, "2|بلا سجل||" + K1,
                                "07|زياد|4001|" + K10, "08|سامي||" + K10};
    // Teacher rows have an empty record number too, so they appear in this result, with 1 in d2
    // where students have 0. The cases thus also check that no teacher row was renamed or deleted.
    const QString emptyRecordRows = "SELECT d1, d2, d6, d7 FROM T1 WHERE d3 = '' ORDER BY rowid";
    // The 'm' stands in the course column for rows from masarat, so one result shows what an
    // operation did to a student in both tables.
    const QString student1001 =
        "SELECT d1, d6, d7 FROM T1 WHERE d3 = '1001' UNION ALL SELECT d1, 'm', d7 FROM masarat WHERE d3 = '1001'";

    // One operation from start to end: the entry and course to open, the action, the answer given
    // to the questions it raises, then the query and the rows it must return. The params are bound
    // to the question marks of the query and come last, so that most cases can omit them.
    struct Case {
        const char* what;
        QString entry, course;
        Act act;
        ui::Answer answer;
        QString sql;
        QStringList expected;
        QString lastMessage; // empty: not checked
        QVariantList params = {};
    };
    // Row numbers count in the displayed list, not in the seed. Renumbering the first track class,
    // listed as 10, 2, 5, gives these rows 01, 02, 03, so the row stored first, with d0 5, ends up
    // with 03. For a move, No transfers the rows, Yes adds copies and keeps the originals, and
    // Cancel stores nothing.
    const Case cases[] = {
        {"track add stores 7 as 07", K1, {}, add("طالب جديد", "5005", "7"), ui::Answer::Ok,
         trackRows, trackSeed + QStringList{"07|طالب جديد|5005|" + K1}, "تمت الإضافة"},
        {"track add, Cancel changes nothing", K1, {}, add("طالب جديد", "5005", "7"), ui::Answer::Cancel,
         trackRows, trackSeed, {}},
        {"course add with quotes", S1, C1, add("عمر O'Neil", "60'1", "5"), ui::Answer::Ok,
         "SELECT d0, d1, d2, d3, d4, d5, d6, d7 FROM T1 WHERE d3 = ?",
         {"05|عمر O'Neil|0|60'1|0||" + C1 + "|" + S1}, "تمت الإضافة", {"60'1"}},
        {"course edit without record renames his row only", S1, C1, edit(0, "سعد المعدل", {}), ui::Answer::Ok,
         emptyRecordRows,
         {"سعد المعدل|0|" + C1 + "|" + S1, "أ.خالد المعلم|1|" + C1 + "|" + S1, "سعد بلا سجل|0|" + C2 + "|" + S1,
          "أ.فهد|1|" + C2 + "|" + S1, "أ.سالم|1|" + C1 + "|" + S2},
         " تم تعديل البيانات "},
        {"course edit renames him in every course, not in masarat", S1, C1, edit(1, "عبدالله علي", "9"),
         ui::Answer::Ok, student1001,
         {"عبدالله علي|" + C1 + "|" + S1, "عبدالله علي|" + C2 + "|" + S1, "عبدالله بن علي|m|" + K1}, {}},
        {"track edit of a row without record stores 07", K1, {}, edit(1, "بلا سجل بعد", "7"), ui::Answer::Ok,
         "SELECT d0, d1, d7 FROM masarat WHERE d3 = '' ORDER BY rowid",
         {"07|بلا سجل بعد|" + K1, "08|سامي|" + K10}, {}},
        {"track delete from school of a row without record", K1, {}, remove(1, 2), ui::Answer::Ok,
         "SELECT d1 FROM masarat ORDER BY rowid", {"عبدالله بن علي", "بدر", "زياد", "سامي"},
         "تم حذف بيانات الطالب\r\n بلا سجل\r\nمن المدرسة"},
        {"course delete from section", S1, C1, remove(1, 1), ui::Answer::Ok, student1001,
         {"عبدالله بن علي|m|" + K1}, {}},
        {"course delete from school leaves masarat", S1, C2, remove(1, 2), ui::Answer::Ok, student1001,
         {"عبدالله بن علي|m|" + K1}, {}},
        {"course delete, Cancel changes nothing", S1, C1, remove(1, 0), ui::Answer::Cancel,
         "SELECT count(*) FROM T1", {"10"}, {}},
        {"course delete from course of a student without record", S1, C1, remove(0, 0), ui::Answer::Ok,
         emptyRecordRows,
         {"أ.خالد المعلم|1|" + C1 + "|" + S1, "سعد بلا سجل|0|" + C2 + "|" + S1, "أ.فهد|1|" + C2 + "|" + S1,
          "أ.سالم|1|" + C1 + "|" + S2},
         {}},
        {"track renumber of -1 leaves -10", K1, {}, renumber, ui::Answer::Ok, trackRows,
         {"03|عبدالله بن علي|1001|" + K1, "01|بدر|3002|" + K1, "02|بلا سجل||" + K1, "07|زياد|4001|" + K10,
          "08|سامي||" + K10},
         " تم تعديل البيانات "},
        {"track renumber, Cancel", K1, {}, renumber, ui::Answer::Cancel, trackRows, trackSeed, {}},
        {"course renumber numbers the course section in list order", S1, C1, renumber, ui::Answer::Ok,
         "SELECT d0, d1, d6 FROM T1 WHERE d7 = ? ORDER BY rowid",
         {"02|عبدالله بن علي|" + C1, "03|محمد أحمد|" + C1, "01|سعد بلا سجل|" + C1, "04|عمر O'Brien|" + C1,
          "0|أ.خالد المعلم|" + C1, "1|عبدالله بن علي|" + C2, "2|سعد بلا سجل|" + C2, "0|أ.فهد|" + C2},
         {}, {S1}},
        {"course move changes d7 of his row for that course", S1, C1, move({1}, S2), ui::Answer::No, student1001,
         {"عبدالله بن علي|" + C1 + "|" + S2, "عبدالله بن علي|" + C2 + "|" + S1, "عبدالله بن علي|m|" + K1},
         "تم نقل الطلاب"},
        {"course copy adds his row to the target section", S1, C1, move({1}, S2), ui::Answer::Yes, student1001,
         {"عبدالله بن علي|" + C1 + "|" + S1, "عبدالله بن علي|" + C2 + "|" + S1, "عبدالله بن علي|" + C1 + "|" + S2,
          "عبدالله بن علي|m|" + K1},
         "تم نقل الطلاب"},
        {"track move of two rows to -10", K1, {}, move({0, 1}, K10), ui::Answer::No, trackRows,
         {"5|عبدالله بن علي|1001|" + K1, "10|بدر|3002|" + K10, "2|بلا سجل||" + K10, "07|زياد|4001|" + K10,
          "08|سامي||" + K10},
         "تم نقل الطلاب"},
        {"track copy keeps the student", K1, {}, move({0}, K10), ui::Answer::Yes, trackRows,
         trackSeed + QStringList{"10|بدر|3002|" + K10}, {}},
        {"move, Cancel", K1, {}, move({0}, K10), ui::Answer::Cancel, trackRows, trackSeed, {}},
        {"delete all students, No", K1, {}, [](StudentsReorder* w) { w->Command8->click(); }, ui::Answer::No,
         trackRows, trackSeed, {}},
        {"move without target is refused", K1, {}, move({0}, {}), ui::Answer::No, trackRows, trackSeed,
         "اختر الفصل الذي تريد نقل الطلاب إليه"},
        {"move with nothing selected is refused", K1, {}, move({}, K10), ui::Answer::No, trackRows, trackSeed,
         "حدد الطالب أولاً"},
        {"course move into a track class is refused", S1, C1, move({1}, K1), ui::Answer::No, student1001,
         {"عبدالله بن علي|" + C1 + "|" + S1, "عبدالله بن علي|" + C2 + "|" + S1, "عبدالله بن علي|m|" + K1}, {}},
        {"delete with no current row is refused", K1, {}, [](StudentsReorder* w) { w->lab_move_Click(4); },
         ui::Answer::Ok, trackRows, trackSeed, "حدد الطالب أولاً"},
        {"delete acts on the student the panel names, after a reload", K1, {},
         [](StudentsReorder* w) {
             current(w, 1);
             w->lab_move_Click(4);
             // The list is reloaded with another class while the delete panel still names the
             // student from row 1 of the first one.
             w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(K10));
             // This row is now a different student, زياد. He must survive the click below, which
             // deletes the one the panel was opened for.
             current(w, 0);
             w->StuDelete[2]->click();
         },
         ui::Answer::Ok, "SELECT d1 FROM masarat ORDER BY rowid", {"عبدالله بن علي", "بدر", "زياد", "سامي"},
         "تم حذف بيانات الطالب\r\n بلا سجل\r\nمن المدرسة"},
        {"edit with an empty name is refused", K1, {}, edit(0, "  ", "7"), ui::Answer::Ok, trackRows, trackSeed,
         "اكتب اسم الطالب"},
        {"track add with Arabic-Indic digits stores Latin digits", K1, {}, add("طالب جديد", "٥٠٠٥", "٧"),
         ui::Answer::Ok, trackRows, trackSeed + QStringList{"07|طالب جديد|5005|" + K1}, "تمت الإضافة"},
        {"edit of a student deleted since the panel opened is refused", K1, {},
         [](StudentsReorder* w) {
             current(w, 1);
             w->lab_move_Click(5);
             w->text7[4]->setText("اسم جديد");
             // Deletes the student whose edit is still pending, so the save that follows has no
             // row left to change and must be refused with a message.
             w->lab_move_Click(4);
             w->StuDelete[2]->click();
             w->Command6->click();
         },
         ui::Answer::Ok, "SELECT d1 FROM masarat ORDER BY rowid", {"عبدالله بن علي", "بدر", "زياد", "سامي"},
         "لم يعد هذا الطالب في القائمة، اختره من جديد"},
    };

    // Every question that changes stored data opens with the focus on the
    // answer that changes nothing ("إلغاء", or "لا" for Yes and No), so that
    // a Space meant for something else stores nothing.
    const QStringList writingQuestions = {
        QStringLiteral("هل تريد إضافة الطالب"),
        QStringLiteral("هل تريد عمل نسخة إضافية من بيانات الطالب"),
        QStringLiteral("هل تريد حذف بيانات الطالب"),
        QStringLiteral("هل تريد إعادة ضبط ترتيب طلاب الفصل"),
        QStringLiteral(" هل تريد مسح جميع بيانات الطلاب "),
    };
    // Collects the questions that really came up. Without it, a question that was reworded or no
    // longer asked would skip the focus check unnoticed.
    QSet<QString> asked;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the seeded lists.
        seed();
        shown.clear();
        // Set before the action runs, because the questions are answered while the action is still
        // in progress.
        answer = c.answer;
        StudentsReorder* w = open(c.entry, c.course);
        c.act(w);
        EXPECT_EQ(rows(c.sql, c.params), c.expected);
        // Questions are matched by their beginning, since the text after it can vary, for example
        // with the student's name.
        for (const auto& m : shown)
            for (const QString& question : writingQuestions)
                if (m.text.startsWith(question)) {
                    EXPECT_EQ(m.focus, ui::Focus::Safe) << question.toStdString();
                    asked.insert(question);
                }
        if (!c.lastMessage.isEmpty()) {
            // An ASSERT, because last() must not be called on an empty list; a failure here ends
            // the whole test, including the remaining cases.
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.last().text, c.lastMessage);
        }
        w->close();
        // Closing only schedules the deletion of the editor, and no event loop runs between the
        // cases. Delivering the event here destroys the old editor before the next case opens its
        // own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(asked.size(), writingQuestions.size()) << "a question of the table was never asked";
}

TEST_F(EditorTest, CloseDuringAPauseWaitsForTheRoutine) {
    StudentsReorder::setPauseScale(0.2); // the reload pauses 0.1 s
    // A QPointer turns null when the object is destroyed, so the test can tell an editor that is
    // closed from one that is deleted.
    QPointer<StudentsReorder> w = StudentsReorder::instance();
    // Fires after 20 ms, well inside the 100 ms pause, so the close request arrives while the
    // reload is still on the call stack.
    QTimer::singleShot(20, w, [w] { w->ImNew_Click(); });
    w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(K1)); // runs the events while it waits
    // The reload still finished its work: all three students of the class are listed, in an editor
    // that must be alive to be asked.
    EXPECT_EQ(w->SelectList->count(), 3);
    EXPECT_EQ(StudentsReorder::existing(), nullptr); // closed once the reload had finished
    EXPECT_TRUE(shell->window.isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Null only after the deferred deletion was delivered, so the editor was not destroyed beneath
    // the routine that was still running.
    EXPECT_TRUE(w.isNull());
}

TEST_F(EditorTest, AReloadOvertakenByANewerPickListsTheNewerPick) {
    // While the reload of "-1" pauses, the user picks a course section: the
    // list, the mode and the course selector are those of the section.
    StudentsReorder::setPauseScale(0.2);
    StudentsReorder* w = StudentsReorder::instance();
    // This pick runs nested inside the one below. Its reload returns before the outer one resumes,
    // so an outer reload that simply carried on would write last and put the three track students
    // back.
    QTimer::singleShot(20, w, [w] { w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(S1)); });
    w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(K1));
    StudentsReorder::setPauseScale(0);
    EXPECT_EQ(w->Sho3bah_1->listText(), S1);
    EXPECT_EQ(w->mode(), students::ListMode::Course);
    EXPECT_TRUE(w->Sho3bah_2->isVisibleTo(w));
    // These are the students of the section's first course, the one selected when no course is
    // picked.
    EXPECT_EQ(listTexts(w->SelectList),
              (QStringList{" | سعد بلا سجل", "1001 | عبدالله بن علي", "1002 | محمد أحمد", "1004 | عمر O'Brien"}));
}
