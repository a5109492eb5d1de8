#include "BatchRunner.h"
#include "platform/Seams.h"

#include "ClassRoster.h"
#include "ReportHeader.h"

#include "data/SharedState.h"
#include "platform/db/DbError.h"
#include "platform/log/Log.h"
#include "platform/report/Output.h"
#include "platform/report/ReportError.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowRoutines.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <exception>
#include <memory>

namespace velmora::printing {

const QString BatchRunner::NotImportedMessage = QStringLiteral(" لم يتم استراد البيانات ");
const QString BatchRunner::BadSelectionMessage = QStringLiteral("التحديد خطأ");
const QString BatchRunner::DatabaseNotReadMessage = QStringLiteral("تعذرت قراءة بيانات الفصل من قاعدة البيانات");
const QString BatchRunner::SheetNotPreparedMessage = QStringLiteral("تعذر تجهيز الكشف");
const QString BatchRunner::RunNotSavedMessage = QStringLiteral("توقفت الطباعة، فلم تُحفظ أوراق الدفعة");
const QString BatchRunner::WholeSchoolQuestion = QStringLiteral(" سيتم الطباعة لجميع فصول المدرسة ");
const QString BatchRunner::WholeGradeQuestion = QStringLiteral(" سيتم الطباعة لجميع صف ");
const QString BatchRunner::EachClassQuestion = QStringLiteral(" سيتم طباعة  ");

namespace {

const QString Title = QStringLiteral("تنبيه");

// The small window that names the class being printed while a batch runs.
class WaitWindow : public QWidget {
public:
    WaitWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        setObjectName(QStringLiteral("BatchWait"));
        setLayoutDirection(Qt::RightToLeft);
        setStyleSheet(QStringLiteral("QWidget#BatchWait { background: #2C5873; border: 1px solid #DEDEDE; }"
                                     "QLabel { color: white; }"));
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(18, 12, 18, 12);
        label_ = new QLabel(this);
        label_->setObjectName(QStringLiteral("BatchWaitText"));
        label_->setAlignment(Qt::AlignCenter);
        label_->setFont(ui::vbFont(QStringLiteral("Arial"), 12, true));
        box->addWidget(label_);
    }
    // Laid out, placed, shown and raised for the first class. A class is
    // painted between two sheets, so it must cost little: later classes
    // only set the text of a label of fixed size, which lays nothing out
    // again; a text wider than the label lays the window out anew, never
    // smaller, so that it does not jump.
    void showClass(const BatchClass& cls, int n, int total) {
        const QString text =
            QStringLiteral("جارٍ طباعة %1\n%2 من %3").arg(BatchRunner::className(cls)).arg(n).arg(total);
        const bool first = !isVisible();
        if (!first && roomFor(text)) {
            label_->setText(text);
            return;
        }
        label_->setMinimumSize(0, 0);
        label_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        label_->setText(text);
        if (first) {
            adjustSize();
            setMinimumWidth(360);
        } else {
            resize(sizeHint().expandedTo(size()));
        }
        QWidget* owner = ui::mainWindow();
        const QRect area = owner ? owner->frameGeometry()
                                 : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                     : QRect(0, 0, 800, 600));
        move(area.center() - rect().center());
        if (first) {
            show();
            raise();
        }
        layout()->activate();
        label_->setFixedSize(label_->size());
    }

private:
    // Whether every line of `text` fits the label's room as it stands.
    bool roomFor(const QString& text) const {
        const QFontMetrics metrics = label_->fontMetrics();
        const QStringList lines = text.split(QLatin1Char('\n'));
        if (lines.size() * metrics.lineSpacing() > label_->contentsRect().height()) return false;
        for (const QString& line : lines)
            if (metrics.horizontalAdvance(line) > label_->contentsRect().width()) return false;
        return true;
    }

    QLabel* label_ = nullptr;
};

seams::Window<WaitWindow>& waitWindow() {
    static seams::Window<WaitWindow> w("printing: batch wait window");
    return w;
}

// How the error in flight is met: a stop of the whole run, or the failure
// of one class, with the text to show (what failed, then why), the reason
// alone, and the reason as the log line gives it (with the system's own
// words for a file not written).
struct ErrorVerdict {
    bool stop = false;
    QString message;
    QString reason;
    QString logReason;
};

// A database error that no class escapes: the file itself cannot be read.
bool wholeDatabase(db::ErrorKind kind) {
    switch (kind) {
    case db::ErrorKind::NotFound:
    case db::ErrorKind::NotADatabase:
    case db::ErrorKind::ReadOnly:
    case db::ErrorKind::MissingTable:
    case db::ErrorKind::Busy:
    case db::ErrorKind::Io:
    case db::ErrorKind::NotOpen: return true;
    default: return false;
    }
}

QString withReason(const QString& lead, const QString& reason) {
    return reason.isEmpty() ? lead : lead + QLatin1Char('\n') + reason;
}

ErrorVerdict judgeCurrentError() {
    try {
        throw;
    } catch (const db::DbError& e) {
        // A column that no import created: the data were never imported.
        if (e.kind() == db::ErrorKind::MissingColumn)
            return {true, BatchRunner::NotImportedMessage, e.message(), e.message()};
        return {wholeDatabase(e.kind()), withReason(BatchRunner::DatabaseNotReadMessage, e.message()), e.message(),
                e.message()};
    } catch (const report::ReportError& e) {
        const QString logged = log::logReasonOf(e);
        // The run's own file that cannot be written: no class escapes it.
        if (e.kind() == report::ReportErrorKind::Output && e.wholeRun())
            return {true, withReason(BatchRunner::RunNotSavedMessage, e.message()), e.message(), logged};
        // A printer that refused names itself.
        if (e.kind() == report::ReportErrorKind::Output) return {false, e.message(), e.message(), logged};
        // A layout that lacks what the sheet sets cannot serve any class.
        return {true, withReason(BatchRunner::SheetNotPreparedMessage, e.message()), e.message(), logged};
    } catch (const RosterError& e) {
        // No class chosen, or an entry that is not a class: the selection.
        return {true, withReason(BatchRunner::BadSelectionMessage, e.message()), e.message(), e.message()};
    } catch (...) {
        const QString reason = log::currentReason();
        return {false, withReason(BatchRunner::SheetNotPreparedMessage, reason), reason, log::currentLogReason()};
    }
}

// A class as a log line names it.
QString logName(const BatchClass& cls) {
    const QString name = BatchRunner::className(cls);
    return name.isEmpty() ? QStringLiteral("(no class chosen)") : QStringLiteral("«%1»").arg(name);
}

// Runs `f` on leaving the scope, whatever way it is left.
template <class F>
struct OnExit {
    F f;
    ~OnExit() { f(); }
};
template <class F>
OnExit(F) -> OnExit<F>;

std::function<void(BatchRunner::Hooks&)>& hookOverride() {
    static seams::Seam<std::function<void(BatchRunner::Hooks&)>> seam("printing: batch hooks");
    return seam.get();
}

} // namespace

void BatchRunner::setHookOverride(std::function<void(Hooks&)> change) { hookOverride() = std::move(change); }

BatchRunner::BatchRunner() {
    hooks_.ask = [](const QString& title, const QString& text) {
        ui::ShowMessage(title, text, 2, 0);
        return !ui::MsgAnswerCancel;
    };
    hooks_.preview = [](report::ReportLayout& l) { l.Show(); };
    hooks_.tell = [](const QString& title, const QString& text) { ui::ShowMessage(title, text, 1, 0); };
    hooks_.progress = [](const BatchClass& cls, int n, int total) {
        if (total <= 0) {
            // Gone at once: a batch started before the event loop turns again
            // must not find it closed and about to be deleted.
            delete waitWindow().get();
            return;
        }
        if (!waitWindow()) waitWindow() = new WaitWindow;
        waitWindow()->showClass(cls, n, total);
    };
    auto token = std::make_shared<ui::BusyToken>();
    hooks_.keepUserOut = [token](bool busy) {
        if (busy)
            token->acquire();
        else
            token->release();
    };
    if (hookOverride()) hookOverride()(hooks_);
}

QString BatchRunner::className(const BatchClass& cls) {
    if (cls.subject.isEmpty()) return cls.section;
    return cls.section + QStringLiteral(" [ ") + cls.subject + QStringLiteral(" ]");
}

QString BatchRunner::gradeKey(const QString& entry) {
    const QStringList pieces = splitClassEntry(entry);
    if (pieces.size() < 2) return {};
    return pieces[0].trimmed() + QLatin1Char('-') + pieces[1].trimmed();
}

QString BatchRunner::messageForCurrentError() { return judgeCurrentError().message; }

BatchResult BatchRunner::run(const Job& job) {
    BatchResult result;
    // The answer to the question belongs to this run alone.
    bool confirmed = false;
    data::BatchPrintConfirmed = false;

    // 1. The classes, taken once.
    QList<BatchClass> classes;
    QString gradeText;
    if (job.scope == BatchScope::Selection) {
        classes.append({job.section, job.subject, job.selected});
    } else if (job.scope == BatchScope::WholeSchool) {
        for (int i = 0; i < job.entries.size(); ++i) classes.append({job.section, job.entries[i], i});
    } else {
        if (job.entries.isEmpty()) return result;
        const QString start = job.selected >= 0 && job.selected < job.entries.size() ? job.entries[job.selected]
                                                                                      : QString();
        gradeText = gradeKey(start);
        if (gradeText.isEmpty()) {
            result.stopMessage = BadSelectionMessage;
            result.finalMessage = BadSelectionMessage;
            hooks_.tell(Title, result.finalMessage);
            return result;
        }
        for (int i = job.gradeFromSelected ? job.selected : 0; i < job.entries.size(); ++i)
            if (gradeKey(job.entries[i]) == gradeText) classes.append({job.section, job.entries[i], i});
        if (classes.isEmpty()) {
            result.finalMessage = QStringLiteral("لا يوجد في القائمة فصل من الصف ") + gradeText;
            hooks_.tell(Title, result.finalMessage);
            return result;
        }
    }
    if (classes.isEmpty()) return result; // an empty selector: no pass, no message

    // 2. One entry is previewed; a scope of several entries is printed.
    const bool printing = job.scope != BatchScope::Selection && job.entries.size() > 1;
    const int total = int(classes.size());

    bool printedAny = false;
    bool userOut = false;
    // Without a print hook the run prints through its own session.
    std::unique_ptr<report::PrintSession> session;
    auto print = [&](report::ReportLayout& layout) {
        if (hooks_.print) {
            hooks_.print(layout);
            return;
        }
        if (!session) {
            // The output is named after the sheet and the classes it holds.
            QString name = job.batchName.isEmpty() ? QStringLiteral("كشوف") : job.batchName;
            if (job.scope == BatchScope::WholeSchool) name += QStringLiteral(" - جميع الفصول");
            else if (job.scope == BatchScope::WholeGrade) name += QStringLiteral(" - الصف ") + gradeText;
            session = std::make_unique<report::PrintSession>(name);
        }
        layout.PrintReport(*session);
    };
    // Ends the printing (a print session writes its file) once.
    auto finishPrinting = [&] {
        if (!printedAny) return;
        printedAny = false;
        try {
            if (session)
                session->finish();
            else if (hooks_.finishPrinting)
                hooks_.finishPrinting();
        } catch (...) {
            const QString reason = log::currentReason();
            log::failure(lcPrinting(), QStringLiteral("ending the print run %1").arg(job.batchName),
                         log::currentLogReason());
            // The run's file not written: none of its sheets is kept.
            if (result.stopMessage.isEmpty()) result.stopMessage = withReason(RunNotSavedMessage, reason);
            else result.failures.append({QStringLiteral("الطباعة"), reason});
        }
    };
    OnExit leave{[&] {
        data::BatchPrintConfirmed = false;
        if (hooks_.progress && printing) hooks_.progress({}, 0, 0);
        finishPrinting();
        if (userOut && hooks_.keepUserOut) hooks_.keepUserOut(false);
    }};
    if (printing && hooks_.keepUserOut) {
        hooks_.keepUserOut(true);
        userOut = true;
    }

    auto question = [&](const BatchClass& cls) -> QString {
        if (job.question == BatchQuestion::EachClass) return EachClassQuestion + cls.subject;
        if (job.scope == BatchScope::WholeGrade) return WholeGradeQuestion + gradeText;
        return WholeSchoolQuestion;
    };

    const QString sheetName = job.batchName.isEmpty() ? QStringLiteral("the sheet") : job.batchName;
    for (int k = 0; k < total; ++k) {
        const BatchClass& cls = classes[k];
        if (printing && hooks_.progress) hooks_.progress(cls, k + 1, total);
        report::ReportLayout* layout = nullptr;
        try {
            if (job.scope != BatchScope::Selection && cls.index >= 0 && hooks_.select) hooks_.select(cls.index);
            // The wait window and the selector show the class now printed;
            // nothing else runs, and the next class follows at once.
            if (printing) ui::paintPending();
            ++result.passes;
            if (hooks_.loadRoster) hooks_.loadRoster(cls);
            layout = &job.prepare(cls);
            if (!printing) {
                hooks_.preview(*layout);
                ++result.previews;
                break;
            }
        } catch (...) {
            const ErrorVerdict v = judgeCurrentError();
            log::failure(lcPrinting(), QStringLiteral("preparing %1 for %2").arg(sheetName, logName(cls)), v.logReason);
            if (!printing) {
                result.stopMessage = v.message;
                break;
            }
            if (v.stop) {
                result.stopMessage = v.message;
                break;
            }
            result.failures.append({className(cls), v.reason});
            continue;
        }

        const bool ask = job.question == BatchQuestion::EachClass || (job.question == BatchQuestion::OncePerRun && !confirmed);
        if (ask) {
            ++result.questions;
            if (!hooks_.ask(Title, question(cls))) {
                result.cancelled = true;
                break;
            }
        }
        if (job.question == BatchQuestion::OncePerRun) {
            confirmed = true;
            data::BatchPrintConfirmed = true;
        }
        try {
            if (job.beforePrint) job.beforePrint(*layout);
            print(*layout);
            printedAny = true;
            ++result.printed;
        } catch (...) {
            const ErrorVerdict v = judgeCurrentError();
            log::failure(lcPrinting(), QStringLiteral("printing %1 for %2").arg(sheetName, logName(cls)), v.logReason);
            if (v.stop) {
                result.stopMessage = v.message;
                break;
            }
            result.failures.append({className(cls), v.reason});
        }
    }

    // 4. One message at the end, after the printing has ended. What the user
    // did while the last class printed is dropped too, before any message
    // can take it.
    if (printing) ui::paintPending();
    finishPrinting();
    QString text = result.stopMessage;
    if (!result.failures.isEmpty()) {
        if (!text.isEmpty()) text += QStringLiteral("\n\n");
        text += QStringLiteral("لم تُطبع الفصول الآتية:");
        for (const BatchFailure& f : result.failures) text += QStringLiteral("\n- ") + f.className + QStringLiteral(": ") + f.reason;
    }
    result.finalMessage = text;
    if (!text.isEmpty()) {
        // The wait window closes before the message is shown.
        if (printing && hooks_.progress) hooks_.progress({}, 0, 0);
        hooks_.tell(Title, text);
    }
    return result;
}

} // namespace velmora::printing
