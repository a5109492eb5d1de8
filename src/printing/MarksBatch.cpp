#include "MarksBatch.h"

#include "ClassRoster.h"
#include "MarksScheme.h"

#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "data/SectionList.h"
#include "platform/Seams.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/log/Log.h"
#include "platform/report/Output.h"
#include "platform/report/ReportError.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowRoutines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <optional>

namespace velmora::printing {

namespace {

const QString Title = QStringLiteral("تنبيه");
const QString CrLf = QStringLiteral("\r\n");
// A screen's frame at 60 Hz: the windows are painted no more often during a
// batch.
constexpr qint64 FrameNs = 16'000'000;
const QString RunNotSavedText = QStringLiteral("توقفت الطباعة، فلم تُحفظ الكشوف");

QString pairText(const SheetPair& p) {
    return p.subject.isEmpty() ? p.section : p.section + QStringLiteral(" [ ") + p.subject + QStringLiteral(" ]");
}

// The small window that says which sheet of a batch is being printed. It
// stays above the main window, which is disabled meanwhile.
class BatchWaitWindow : public QWidget {
public:
    BatchWaitWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        setObjectName(QStringLiteral("MarksBatchWait"));
        setLayoutDirection(Qt::RightToLeft);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xDE, 0xDE, 0xDE));
        setPalette(pal);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(18, 14, 18, 14);
        heading_ = new QLabel(QStringLiteral("جارٍ طباعة كشوف الدرجات، فضلًا انتظر…"), this);
        QFont bold = heading_->font();
        bold.setBold(true);
        heading_->setFont(bold);
        line_ = new QLabel(this);
        count_ = new QLabel(this);
        for (QLabel* l : {heading_, line_, count_}) {
            l->setAlignment(Qt::AlignCenter);
            box->addWidget(l);
        }
        setMinimumWidth(420);
    }
    // Laid out, placed, shown and raised at the first step. A batch sets
    // the texts for every sheet, so they must cost little: later steps only
    // set the texts of labels of fixed size, which lays nothing out again;
    // a text wider than its label lays the window out anew, never smaller,
    // so that it does not jump.
    void showStep(const SheetPair& pair, int n, int total) {
        const QString line = pairText(pair);
        const QString count = QStringLiteral("الكشف %1 من %2").arg(n).arg(total);
        const bool first = !isVisible();
        // The count is as wide as before while its number has as many
        // digits (the digits are of one width): measured only when that
        // changes.
        const int digits = int(QString::number(n).size());
        const bool countFits = digits == countDigits_ || roomFor(count_, count);
        countDigits_ = digits;
        if (!first && countFits && lineFits(pair, line)) {
            line_->setText(line);
            count_->setText(count);
            return;
        }
        for (QLabel* l : {line_, count_}) {
            l->setMinimumSize(0, 0);
            l->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        line_->setText(line);
        count_->setText(count);
        if (first) adjustSize();
        else resize(sizeHint().expandedTo(size()));
        if (QWidget* main = ui::mainWindow()) {
            const QRect r = main->frameGeometry();
            move(r.center() - QPoint(width() / 2, height() / 2));
        }
        if (first) {
            show();
            raise();
        }
        layout()->activate();
        for (QLabel* l : {line_, count_}) l->setFixedSize(l->size());
    }

private:
    // Whether `text` fits the label's room as it stands.
    static bool roomFor(const QLabel* label, const QString& text) {
        return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
    }
    // Whether the pair's line fits its label. A school has a few dozen
    // sections and subjects but hundreds of pairs: each section and subject
    // is measured once, and the line is taken as no wider than its parts
    // side by side (they meet at spaces and brackets, where nothing joins)
    // with a character's width to spare; only a line that may not fit is
    // measured whole.
    bool lineFits(const SheetPair& pair, const QString& line) {
        const int room = line_->contentsRect().width();
        if (!pair.subject.isEmpty()) {
            const int parts = partWidth(pair.section) + partWidth(pair.subject) + partWidth(QStringLiteral(" [  ]")) +
                              line_->fontMetrics().maxWidth();
            if (parts <= room) return true;
        }
        return line_->fontMetrics().horizontalAdvance(line) <= room;
    }
    int partWidth(const QString& text) {
        auto kept = partWidths_.constFind(text);
        if (kept == partWidths_.constEnd()) kept = partWidths_.insert(text, line_->fontMetrics().horizontalAdvance(text));
        return *kept;
    }

    QLabel* heading_ = nullptr;
    QLabel* line_ = nullptr;
    QLabel* count_ = nullptr;
    int countDigits_ = 0; // digits of the number the count was last measured with
    QHash<QString, int> partWidths_; // the sections' and subjects' widths in the line's font
};

seams::Window<BatchWaitWindow>& waitWindow() {
    static seams::Window<BatchWaitWindow> window("printing: marks batch wait window");
    return window;
}

bool defaultAsk(const QString& text, int style) {
    ShowMessage(Title, text, 2, style);
    return !MsgAnswerCancel;
}

// A sheet as its failure's log line names it: the batch (its name, as its
// PDF is named) and the class.
QString logName(const QString& batchName, const SheetPair& pair) {
    if (batchName.isEmpty()) return QStringLiteral("marks sheet of %1 [ %2 ]").arg(pair.section, pair.subject);
    return QStringLiteral("printing «%1», the marks sheet of «%2»").arg(batchName, pairText(pair));
}

// One failure of the batch: named at the end, and logged now (`logged`:
// the reason as the log line gives it, when it says more).
void fail(MarksBatchResult& result, const QString& batchName, const SheetPair& pair, const QString& lead,
          const QString& reason, bool noScheme = false, const QString& logged = QString()) {
    log::failure(lcPrinting(), logName(batchName, pair), lead + (logged.isEmpty() ? reason : logged));
    result.failures.append({pair, lead + reason, noScheme});
}

// The failures, each named with its reason; a hint stands directly under
// the failures it serves (consecutive courses without a scheme share the
// line that says where the schemes are kept), set apart from the next
// failure by an empty line, so that it is never read as the fix of another.
QString failureLines(const QList<SheetFailure>& failures) {
    QStringList groups;
    for (int i = 0; i < failures.size();) {
        const bool hinted = failures[i].noScheme;
        QStringList lines;
        for (; i < failures.size() && failures[i].noScheme == hinted; ++i)
            lines << pairText(failures[i].pair) + QStringLiteral(": ") + failures[i].reason;
        if (hinted) lines << schemesKeptLine();
        groups << lines.join(CrLf);
    }
    return groups.join(CrLf + CrLf);
}

} // namespace

QString singleSheetQuestion(const QString& section, const QString& subject) {
    return QStringLiteral(" هل تريد طباعة كشف بأسماء") + CrLf + QStringLiteral(" طلاب  ") + section +
           QStringLiteral(" للمادة  ") + subject;
}

QString sectionSheetsQuestion(const QString& section) {
    return QStringLiteral(" هل تريد طباعة كشوف") + CrLf + QStringLiteral(" طلاب  ") + section;
}

QString schoolSheetsQuestion() {
    return QStringLiteral(" هل تريد طباعة كشوف") + CrLf + QStringLiteral(" جميع شعب المدرسة  ");
}

QList<SheetPair> schoolSheetPairs(const QStringList& sections, QStringList* skipped) {
    QList<SheetPair> pairs;
    db::Connection conn;
    conn.Open(data::connectionText(QStringLiteral("MyDatabase.mdb"), false) + QStringLiteral(";Mode=Read"));
    for (const QString& section : sections) {
        if (!data::isCourseSection(section)) {
            if (skipped) skipped->append(section);
            continue;
        }
        const db::Recordset rs = conn.query(data::SubjectsOfSectionSql, {section});
        for (int row = 0; row < rs.recordCount(); ++row) pairs.append({section, rs.valueAt(row, 1).toString()});
    }
    return pairs;
}

void MarksBatch::showProgress(const SheetPair& pair, int n, int total) {
    if (n == 0) {
        // Gone at once: a batch started before the event loop turns again
        // must not find it closed and about to be deleted.
        delete waitWindow().get();
        return;
    }
    if (!waitWindow()) waitWindow() = new BatchWaitWindow;
    waitWindow()->showStep(pair, n, total);
}

QString MarksBatch::failureText(const QList<SheetFailure>& failures) {
    return QStringLiteral("لم تُطبع الكشوف الآتية:") + CrLf + failureLines(failures);
}

QString MarksBatch::closingText(const MarksBatchResult& result) {
    QStringList parts;
    if (!result.stopMessage.isEmpty()) parts << result.stopMessage;
    if (!result.failures.isEmpty()) parts << failureText(result.failures);
    if (!result.skipped.isEmpty())
        parts << QStringLiteral("لم تُطبع كشوف لصفوف المسارات الآتية، لأن قوائمها لا تذكر المواد وكشف الدرجات "
                                "يُعدّ لكل مادة:") +
                     CrLf + result.skipped.join(CrLf);
    return parts.join(CrLf + CrLf);
}

MarksBatchResult MarksBatch::printChosen(const SheetPair& pair, bool semesterEnd) {
    MarksBatchResult result;
    result.asked = true;
    if (!(ask ? ask : defaultAsk)(singleSheetQuestion(pair.section, pair.subject), 0)) {
        result.cancelled = true;
        return result;
    }
    std::unique_ptr<report::PrintSession> session;
    if (!print) session = std::make_unique<report::PrintSession>();
    printOne(pair, semesterEnd, QString(), session.get(), result);
    if (session) {
        try {
            session->finish();
        } catch (...) {
            const QString reason = log::currentReason();
            log::failure(lcPrinting(), QStringLiteral("ending the print run of %1 [ %2 ]").arg(pair.section, pair.subject),
                         log::currentLogReason());
            result.failures.append({pair, reason});
        }
    }
    if (!result.failures.isEmpty() || !result.stopMessage.isEmpty()) ShowMessage(Title, closingText(result), 1, 1);
    return result;
}

MarksBatchResult MarksBatch::printSection(const QString& section, const QStringList& subjects, bool semesterEnd) {
    MarksBatchResult result;
    result.asked = true;
    if (!(ask ? ask : defaultAsk)(sectionSheetsQuestion(section), 0)) {
        result.cancelled = true;
        return result;
    }
    // A track class has no subjects of its own: what the subject selector
    // still lists belongs to the section chosen before it.
    QList<SheetPair> pairs;
    if (data::isCourseSection(section))
        for (const QString& subject : subjects) pairs.append({section, subject});
    return run(pairs, semesterEnd, QStringLiteral("كشوف درجات ") + section, result);
}

MarksBatchResult MarksBatch::printSchool(const QStringList& sections, bool semesterEnd) {
    MarksBatchResult result;
    result.asked = true;
    if (!(ask ? ask : defaultAsk)(schoolSheetsQuestion(), 1)) {
        result.cancelled = true;
        return result;
    }
    QList<SheetPair> pairs;
    try {
        pairs = schoolSheetPairs(sections, &result.skipped);
    } catch (...) {
        const QString reason = log::currentReason();
        log::failure(lcPrinting(), QStringLiteral("reading the subjects of the sections"), reason);
        ShowMessage(Title, QStringLiteral("تعذرت قراءة مواد الشعب") + CrLf + reason, 1, 1);
        return result;
    }
    return run(pairs, semesterEnd, QStringLiteral("كشوف درجات جميع الشعب"), result);
}

MarksBatchResult MarksBatch::run(const QList<SheetPair>& pairs, bool semesterEnd, const QString& batchName,
                                 MarksBatchResult result) {
    if (pairs.isEmpty()) {
        if (!result.skipped.isEmpty()) ShowMessage(Title, closingText(result), 1, 0);
        return result;
    }
    // The user is kept out of the main window while the batch runs.
    ui::BusyToken busy;
    busy.acquire();
    auto progressTo = progress ? progress : showProgress;
    // The wait window closes however the loop ends.
    struct CloseProgress {
        std::function<void(const SheetPair&, int, int)>& to;
        int total;
        ~CloseProgress() { to(SheetPair{}, 0, total); }
    };
    std::unique_ptr<report::PrintSession> session;
    if (!print) session = std::make_unique<report::PrintSession>(batchName);
    BatchSchemes schemes;
    const int total = int(pairs.size());
    int last = -1;
    {
        CloseProgress closing{progressTo, total};
        // Each sheet's reads of the school's database (its roster, its
        // teacher) take the file's lock once for the whole batch.
        std::optional<db::ReadTogether> reads;
        if (data::MainShell* shell = data::mainShell())
            if (db::Connection* main = shell->mainConnection()) reads.emplace(*main);
        // A person sees no more than the screen shows: the wait window's
        // texts name every sheet as it is drawn, but the windows are painted
        // (and what the user did meanwhile dropped) only for the first and
        // the last sheet and whenever a screen's frame has passed since they
        // were last painted. Painting them for each of a school's sheets
        // took a tenth of the batch.
        QElapsedTimer sincePaint;
        for (int i = 0; i < total; ++i) {
            const SheetPair& pair = pairs[i];
            progressTo(pair, i + 1, total);
            // The wait window shows the sheet now drawn; nothing else runs,
            // and the next sheet follows at once.
            if (i == 0 || i + 1 == total || sincePaint.nsecsElapsed() >= FrameNs) {
                ui::paintPending();
                sincePaint.start();
            }
            printOne(pair, semesterEnd, batchName, session.get(), result, &schemes);
            last = i;
            // The batch's file cannot be written: no later sheet can be kept.
            if (!result.stopMessage.isEmpty()) break;
        }
    }
    // What the user did while the last sheet was drawn is dropped too, before
    // any message can take it.
    ui::paintPending();
    // The selectors end on the last pair taken in hand (the sheets are made
    // from the pairs themselves, not from the selectors).
    if (select && last >= 0) select(pairs[last]);
    if (session) {
        try {
            session->finish();
        } catch (...) {
            const QString reason = log::currentReason();
            log::failure(lcPrinting(), QStringLiteral("ending the print run %1").arg(batchName), log::currentLogReason());
            // The batch's file not written: none of its sheets is kept.
            result.stopMessage = RunNotSavedText + CrLf + reason;
        }
    }
    busy.release();
    const QString closing = closingText(result);
    const bool failed = !result.failures.isEmpty() || !result.stopMessage.isEmpty();
    if (!closing.isEmpty()) ShowMessage(Title, closing, 1, failed ? 1 : 0);
    return result;
}

bool MarksBatch::printOne(const SheetPair& pair, bool semesterEnd, const QString& batchName,
                          report::PrintSession* session, MarksBatchResult& result, BatchSchemes* schemes) {
    const bool batch = !batchName.isEmpty();
    MarksSheetRequest request;
    request.logName = logName(batchName, pair);
    if (batch) {
        // A course without a scheme is named at the end instead of stopping
        // the batch with its own message each time.
        try {
            const QString key = SubjectKey(pair.subject);
            BatchSchemes own;
            BatchSchemes& read = schemes ? *schemes : own;
            auto kept = read.constFind(key);
            if (kept == read.constEnd()) {
                MarksScheme scheme;
                kept = read.insert(key, findMarksScheme(key, scheme) ? std::optional<MarksScheme>(std::move(scheme))
                                                                     : std::nullopt);
            }
            request.scheme = *kept;
            if (!request.scheme) {
                fail(result, batchName, pair, QStringLiteral("لا توجد بيانات للمادة "), key, true);
                return false;
            }
        } catch (...) {
            fail(result, batchName, pair, QString(), log::currentReason());
            return false;
        }
        try {
            if (loadRoster) loadRoster(pair);
        } catch (...) {
            fail(result, batchName, pair, QStringLiteral("تعذر تحميل أسماء الطلاب: "), log::currentReason());
            return false;
        }
    }
    request.section = pair.section;
    request.course = pair.subject;
    request.semesterEnd = semesterEnd;
    request.orientation = 1;
    request.showOrPrint = QStringLiteral("print");
    const MarksSheetOutcome outcome = layOutMarksSheet(request);
    if (outcome.result != MarksSheetResult::Ready) {
        // The sheet has told the user why; a batch names it again at the end.
        if (batch) result.failures.append({pair, QStringLiteral("تعذر إعداد الكشف")});
        return false;
    }
    try {
        report::ReportLayout& layout = report::layout(MarksSheetLayout);
        if (print)
            print(layout);
        else
            layout.PrintReport(*session);
        ++result.printed;
        return true;
    } catch (const report::ReportError& e) {
        if (batch && e.kind() == report::ReportErrorKind::Output && e.wholeRun()) {
            // The batch's own file: the batch stops, and keeps nothing.
            log::failure(lcPrinting(), request.logName, log::logReasonOf(e));
            result.stopMessage = RunNotSavedText + CrLf + e.message();
            return false;
        }
        fail(result, batchName, pair, QStringLiteral("تعذرت الطباعة: "), e.message(), false, log::logReasonOf(e));
        return false;
    } catch (...) {
        fail(result, batchName, pair, QStringLiteral("تعذرت الطباعة: "), log::currentReason(), false, log::currentLogReason());
        return false;
    }
}

} // namespace velmora::printing
