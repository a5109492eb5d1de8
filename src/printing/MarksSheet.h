#pragma once
// The configurable marks sheet (layout aa_custum_report): the sheet of one
// course for one section, built at run time from the course's marks scheme,
// in portrait or landscape, as the period sheet (grade, total, the components
// that are not final ones, the grade bands below) or the semester-end sheet
// (every component). The main window's prepare_header hands its selectors
// and boxes in here.
#include "MarksScheme.h"
#include "ReportHeader.h"

#include <QString>
#include <optional>

namespace velmora::printing {

inline const QString MarksSheetLayout = QStringLiteral("aa_custum_report");
// The name its files take, before the section and the course.
inline const QString MarksSheetTitle = QStringLiteral("كشف الدرجات");

struct MarksSheetRequest {
    QString section;            // text of Sho3bah_1
    QString course;             // text of Sho3bah_2, as listed
    bool semesterEnd = false;   // Final_Exam ticked ("معدل الفترات نهاية الفصل")
    int orientation = 1;        // 1 portrait; any other value landscape
    QString showOrPrint = QStringLiteral("show"); // "show" previews; anything else prints
    QString subjectToPrint;     // "quran" selects the Quran scheme
    // The course's scheme when the caller has just looked it up (a batch
    // does, to name a course without one at its end); otherwise it is
    // looked up here.
    std::optional<MarksScheme> scheme;
    // How a failure's log line names the sheet; empty: "marks sheet of
    // <section> [ <course> ]". A batch names itself there too.
    QString logName;
};

enum class MarksSheetResult {
    Ready,    // laid out (and shown or printed)
    NoScheme, // no scheme for the course: the message was shown, nothing laid out
    Failed    // the schemes or the class data could not be read: the message was shown
};

// What the last call did, for the callers that step through many sheets.
struct MarksSheetOutcome {
    MarksSheetResult result = MarksSheetResult::Failed;
    QString subjectKey;
    MarksScheme scheme;
    MarksColumnPlan plan;
};

// Lays out aa_custum_report for the request and binds the class roster
// (loaded before by the Header button); no output. Every read comes first, so
// a failure leaves the layout as it was. Messages go through ShowMessage:
// the missing scheme (" عفوًا حصل خطأ في الوصول إلى بيانات المادة", the
// SubjectKey and, on a line of its own, where the schemes are kept) and any failure to read the schemes or the class data.
MarksSheetOutcome layOutMarksSheet(const MarksSheetRequest& request);

// layOutMarksSheet, then the preview or the print the request asks for.
MarksSheetOutcome prepareMarksSheet(const MarksSheetRequest& request);

// The teacher of a course and section for this sheet: the name of the first
// teacher row whose course contains the listed course and whose section is
// the section; the placeholder "اسم المعلم/" when there is none.
QString marksSheetTeacher(const QString& course, const QString& section);

} // namespace velmora::printing
