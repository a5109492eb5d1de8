// The main window: creation, the load routine that prepares the run, the
// closing routine, the section and subject selectors and what the lower
// subsystems reach through data::MainShell.
#include "app/MainForm.h"
#include "platform/Seams.h"

#include "app/InfoMain.h"
#include "app/MyHelp.h"
#include "app/OpenFile.h"
#include "app/Wiring.h"
#include "calendar/Clock.h"
#include "calendar/MyCalendar.h"
#include "calendar/PickTargets.h"
#include "data/DataRoot.h"
#include "data/DatabaseCheck.h"
#include "exams/CusLabel.h"
#include "data/SectionList.h"
#include "data/SharedState.h"
#include "platform/db/Connection.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/BidiText.h"
#include "platform/log/Log.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"
#include "printing/ClassRoster.h"
#include "printing/DistributionTable.h"
#include "printing/MarksSheet.h"
#include "exams/classes.h"
#include "printing/ListReports.h"
#include "register/StudentsSelect.h"
#include "printing/NameExports.h"
#include "printing/ListsPanel.h"
#include "printing/MarksBatch.h"
#include "printing/ReportHeader.h"
#include "printing/MarksReports.h"
#include "printing/SheetCommands.h"
#include "students/ImportServices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace velmora {

namespace {

seams::Window<MainForm> s_instance("app: MainForm");

MainForm::Hooks& hooks() {
    static seams::Seam<MainForm::Hooks> seam("app: main window start-up hooks");
    return seam.get();
}

// A step of the load routine: what it does, for the log line and for the
// user.
struct Step {
    const char* what;
    QString name;
};

// Runs one step of the load routine; a step that fails is skipped and the
// load goes on with the next one. The failure is logged and, unless `failed`
// is null (a failure already told), kept as a line of the message start-up
// shows at its end.
template <typename F>
void step(const Step& s, QStringList* failed, F&& f) {
    try {
        f();
    } catch (...) {
        const QString reason = log::currentReason();
        log::failure(lcApp(), QStringLiteral("start-up step: ") + QLatin1String(s.what), reason);
        if (failed) failed->append(QStringLiteral("- ") + s.name + QStringLiteral(": ") + reason);
    }
}

// The closing routine's first step. The program ends at once after it, so
// a failure is only logged.
void selectUsLayoutAtExit() {
    try {
        desktop::KeyboardLayout::selectUsLayout();
    } catch (...) {
        log::failure(lcApp(), QStringLiteral("switching to the US keyboard layout at exit"), log::currentReason());
    }
}

// Without a window manager a window shown before the main window ends up
// behind it once the main window is mapped. The school-information window
// that warned at start-up must stay in front, so it is raised again right
// after the main window is first shown.
class FrontAfterFirstShow : public QObject {
public:
    explicit FrontAfterFirstShow(QWidget* main) : QObject(main) { main->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return ui::guardedOr(false, lcApp(), "FrontAfterFirstShow::eventFilter", [&]() -> bool {
            if (event->type() == QEvent::Show && watched == parent()) {
                watched->removeEventFilter(this);
                // The show event comes before the window is mapped: raise once
                // the show has gone through.
                QTimer::singleShot(0, parent(),
                                   ui::guard(lcApp(), "InfoMain::bringToFront", [] { InfoMain::bringToFront(); }));
                deleteLater();
            }
            return false;
        });
    }
};

} // namespace

// The connection and the remembered value of the two section passes, which
// the load routine runs apart (steps 14 and 18) as one walk.
class MainForm::SectionPasses {
public:
    data::SectionListBuilder builder{true};
    db::Connection connection;
};

// The main window as the calendar window sees it.
class MainFormCalendarHost : public calendar::CalendarHost {
public:
    explicit MainFormCalendarHost(MainForm* form) : form_(form) {}
    void setDayNumber(int dayNumber) override {
        if (form_ && form_->DayNumber)
            form_->DayNumber->setText(dayNumber > 0 ? QString::number(dayNumber) : QString());
    }
    QRect mainWindowGeometry() const override { return form_ ? form_->frameGeometry() : QRect(); }
    bool isMainWindowEnabled() const override { return form_ && form_->isEnabled(); }
    void enableMainWindow() override {
        // Only when no other window still holds the main window disabled.
        if (form_ && ui::busyCount() == 0) form_->setEnabled(true);
    }

private:
    QPointer<MainForm> form_;
};

MainForm* MainForm::instance() {
    if (!s_instance) {
        // The window is built, handed to the folders that reach it, then loaded.
        s_instance = new MainForm();
        app::attachMainWindow(*s_instance);
        s_instance->Form_Load();
    }
    return s_instance.get();
}

MainForm* MainForm::existing() { return s_instance.get(); }

void MainForm::setHooks(const Hooks& h) { hooks() = h; }

MainForm::MainForm() : QWidget(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildFrame();
    calendarHost_ = std::make_unique<MainFormCalendarHost>(this);
}

MainForm::~MainForm() {
    app::detachMainWindow(*this);
    delete calendar_.data();
}

QString MainForm::weekdayName(const QDate& date) {
    // Sunday is day 1 of the table.
    static const QStringList names = {
        QStringLiteral("الأحد"),     QStringLiteral("الاثنين"), QStringLiteral("الثلاثاء"), QStringLiteral("الأربعاء"),
        QStringLiteral("الخميس"),    QStringLiteral("الجمعة"),  QStringLiteral("السبت"),
    };
    if (!date.isValid()) return {};
    const int sundayFirst = date.dayOfWeek() % 7 + 1; // Qt: Monday 1 .. Sunday 7
    return names.at(sundayFirst - 1);
}

QString MainForm::creditsText() {
    const QString crlf = QStringLiteral("\r\n");
    QString t = crlf + QStringLiteral("شكر وتقدير لكل من ساهم بظهور هذا البرنامج إلى النور ") + crlf;
    // Thirteen lines: each role above its person's name, two empty lines,
    // then the trial-version helpers. The names are neutral placeholders.
    const QStringList lines = {
        QStringLiteral("  مدير تقنية المعلومات  "),
        QStringLiteral("الأستاذ/ الاسم الأول"),
        QStringLiteral("  مشرف تقنية المعلومات  "),
        QStringLiteral("الأستاذ/ الاسم الثاني"),
        QStringLiteral("  مشرف البوابة الإلكترونية  "),
        QStringLiteral("الأستاذ/ الاسم الثالث"),
        QString(),
        QString(),
        QStringLiteral("  عمل على النسخة التجريبية  "),
        QStringLiteral("  قائد مدرسة تحفيظ القرآن الكريم المتوسطة والثانوية  "),
        QStringLiteral("  المعلم/ الاسم الرابع  "),
        QStringLiteral("  المعلم/ الاسم الخامس  "),
        QStringLiteral("  المعلم/ الاسم السادس  "),
    };
    for (const QString& line : lines) t += line + crlf;
    return t;
}

// ---------------------------------------------------------------------------
// Start-up

void MainForm::Form_Load() {
    // 1. The version: major.minor.revision, no prefix.
    Ver->setText(QStringLiteral(VELMORA_VERSION_TEXT));
    Ver->adjustSize();
    // 2. The kinds of the marks-distribution table.
    Comb_subject_list->clear();
    for (int i = 1; i <= 7; ++i) Comb_subject_list->addItem(QStringLiteral("التصنيف رقم ") + QString::number(i));
    Comb_subject_list->setCurrentIndex(0);
    // 3. From here on a step that fails is skipped; the steps that failed
    // are told together once start-up is done.
    QStringList* failed = &startupFailures_;
    failed->clear();
    // 4. Size, and centred at the top of the screen.
    step({"placing the main window", QStringLiteral("ضبط حجم النافذة الرئيسة وموضعها")}, failed,
         [&] { placeStartupGeometry(); });
    // 5. Drop-down panels closed.
    step({"closing the menus", QStringLiteral("إغلاق القوائم المنسدلة")}, failed, [&] {
        PicMenu[1]->hide();
        PicMenu[2]->hide();
    });
    // 6.
    step({"emptying the subject list", QStringLiteral("تفريغ قائمة المواد")}, failed, [&] { LoadFile_Click(); });
    // 7.
    step({"writing the credits", QStringLiteral("كتابة نص الشكر")}, failed,
         [&] { Thanks->setText(ui::normalizeLineBreaks(creditsText())); });
    // 8. One running copy.
    bool another = false;
    step({"looking for another running copy", QStringLiteral("التحقق من أن البرنامج لا يعمل في نسخة أخرى")}, failed, [&] {
        if (hooks().anotherCopyRunning) another = hooks().anotherCopyRunning();
        else another = !desktop::SingleInstance::claim(data::DataRoot::path());
    });
    if (another) {
        ShowMessage(QStringLiteral("تنبيه"), QStringLiteral("البرنامج يعمل"), 1, 0);
        endProcess(0);
        return;
    }
    // 9-13. Today's date from the calendar window, the weekday from the clock.
    step({"taking today's date from the calendar", QStringLiteral("أخذ تاريخ اليوم من التقويم")}, failed,
         [&] { takeTodayFromCalendar(); });
    // The main database, looked at once: what is wrong with it is told in
    // red, naming the file, before anything speaks of the school's data. A
    // file that cannot be read at all skips the list steps below, which
    // would each fail the same way (and wait on a locked file).
    // A lock that a writer holds for its commit lasts milliseconds: a second
    // tells it from a file held by another program. Once the file is known
    // to be held, start-up does not wait on it again.
    data::DatabaseProblem database;
    const int busyTimeout = db::Connection::busyTimeout();
    db::Connection::setBusyTimeout(std::min(busyTimeout, 1000));
    step({"checking the main database", QStringLiteral("فحص قاعدة البيانات ") + isolated(QStringLiteral("MyDatabase.mdb"))},
         failed, [&] { database = data::checkMainDatabase(); });
    db::Connection::setBusyTimeout(database.kind == data::DatabaseProblem::Kind::Busy ? 0 : busyTimeout);
    if (!database.ok()) {
        log::failure(lcApp(), QStringLiteral("start-up step: checking the main database"), database.message());
        ShowMessage(QStringLiteral("تنبيه"), database.message(), 1, 1);
    }
    const bool listsReadable = !database.unusable();
    data::MainDatabaseUnusable = !listsReadable;
    // The steps that read the database fail for the reason just told: they
    // are logged, not told again.
    QStringList* failedReading = database.ok() ? failed : nullptr;
    // 14. Course sections.
    if (listsReadable)
        step({"reading the course sections", QStringLiteral("قراءة شعب المقررات")}, failedReading,
             [&] { fillSectionsPass(); });
    // 15. The long-lived roster connection.
    if (listsReadable)
        step({"opening the roster connection",
              QStringLiteral("فتح الاتصال بقاعدة البيانات ") + isolated(QStringLiteral("MyDatabase.mdb"))},
             failedReading, [&] { openMainConnection(); });
    // 16. The school-information window (may warn and keep this window disabled).
    step({"loading the school-information window", QStringLiteral("تحميل نافذة بيانات المدرسة")}, failed, [&] {
        InfoMain::instance();
        new FrontAfterFirstShow(this);
    });
    // 17.
    step({"counting the students of the classes", QStringLiteral("عدّ طلاب الفصول")}, failed,
         [&] { StudentsCount_Click(); });
    // 18. Track classes.
    if (listsReadable)
        step({"reading the track classes", QStringLiteral("قراءة فصول المسارات")}, failedReading,
             [&] { fillTracksPass(); });
    db::Connection::setBusyTimeout(busyTimeout);
    passes_.reset();
    // What was skipped is told once, naming each step and its reason; the
    // program goes on without it.
    if (!startupFailures_.isEmpty())
        ShowMessage(QStringLiteral("تنبيه"),
                    QStringLiteral("تعذرت بعض خطوات بدء التشغيل، ويعمل البرنامج بدونها:") + QStringLiteral("\n") +
                        startupFailures_.join(QLatin1Char('\n')),
                    1, 1);
}

void MainForm::placeStartupGeometry() {
    const int w = ui::tw(15390);
    const int h = ui::tw(10520);
    resize(w, h);
    setFixedSize(w, h);
    QRect screen(0, 0, 1280, 1024);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableGeometry();
    move(screen.x() + (screen.width() - w) / 2, screen.y());
}

void MainForm::takeTodayFromCalendar() {
    // The main window stays disabled while the calendar works out today.
    ui::BusyToken busy;
    busy.acquire();
    QString hijri;
    QStringList* failed = &startupFailures_;
    step({"working out today's date in the calendar window", QStringLiteral("حساب تاريخ اليوم في نافذة التقويم")},
         failed, [&] {
        if (hooks().todayFromCalendar) {
            hijri = hooks().todayFromCalendar();
        } else {
            if (!calendar_) calendar_ = new calendar::MyCalendar(calendarHost_.get());
            hijri = calendar_->showForStartup().hijriDate;
        }
    });
    // 10. Panels to their places.
    step({"placing the panels", QStringLiteral("وضع لوحات النافذة الرئيسة في أماكنها")}, failed, [&] {
        ui::place(StuNames[1], 2610, 540, ui::toTwips(StuNames[1]->width()), ui::toTwips(StuNames[1]->height()));
        StuNames[2]->move(StuNames[1]->pos());
        CommeteePic->move(ui::tw(1935), ui::tw(2955));
        ui::place(PicPrint, 225, 690, 8070, 9400);
        ThanksPic->move(ui::tw(600), ui::tw(960));
    });
    // 11. Today's Hijri date; a failed calendar leaves the label as it was.
    if (!hijri.isEmpty()) Today->setText(hijri);
    // 12. Weekday from the platform date.
    step({"writing the weekday", QStringLiteral("كتابة اسم اليوم")}, failed,
         [&] { Label4->setText(weekdayName(calendar::currentDate())); });
    // 13. busy released: enabled again unless another window holds it.
}

void MainForm::fillSectionsPass() {
    passes_ = std::make_unique<SectionPasses>();
    passes_->connection.Open(data::connectionText());
    for (const QString& s : passes_->builder.addCourseSections(passes_->connection)) Sho3bah_1->addEntry(s);
}

void MainForm::fillTracksPass() {
    if (!passes_) passes_ = std::make_unique<SectionPasses>();
    passes_->connection.Close();
    passes_->connection.Open(data::connectionText());
    for (const QString& s : passes_->builder.addTrackClasses(passes_->connection)) Sho3bah_1->addEntry(s);
}

// ---------------------------------------------------------------------------
// Exit

void MainForm::closeEvent(QCloseEvent* event) {
    ui::guarded(lcApp(), "MainForm::closeEvent", [&] {
        event->accept();
        Form_Unload();
    });
}

void MainForm::Form_Unload() {
    if (unloading_) return;
    unloading_ = true;
    selectUsLayoutAtExit();
    endProcess(0);
}

void MainForm::EndIt_Click() {
    selectUsLayoutAtExit();
    endProcess(0);
}

void MainForm::endProcess(int code) {
    if (hooks().endProcess) {
        hooks().endProcess(code);
        return;
    }
    // At once: no other window's closing routine runs. Open connections end
    // with the process; every write has been committed by then.
    desktop::SingleInstance::releaseClaim();
    std::fflush(nullptr);
    std::_Exit(code);
}

void MainForm::Image11_Click() { close(); }

void MainForm::Image10_Click() { showMinimized(); }

// ---------------------------------------------------------------------------
// Selectors

void MainForm::Sho3bah_1_Click() {
    if (data::FillingLists) return;
    const QString section = Sho3bah_1->listText();
    Sho3bah_2->hide();
    if (data::classifySection(section) == data::SectionKind::Track) {
        Sho3bah_2->setListIndex(-1);
        data::CurrentTeacherName = printing::TeacherPlaceholder;
        return;
    }
    Sho3bah_2->show();
    Sho3bah_2->clearEntries();
    try {
        db::Connection conn;
        conn.Open(data::connectionText());
        const db::Recordset rs = conn.query(data::SubjectsOfSectionSql, {section});
        for (int row = 0; row < rs.recordCount(); ++row) Sho3bah_2->addEntry(rs.valueAt(row, 1).toString());
    } catch (...) {
        // The subjects cannot be read: the list stays empty, and the user is
        // told why rather than left with a section that seems to have none.
        const QString reason = log::currentReason();
        log::failure(lcApp(), QStringLiteral("reading the subjects of section %1").arg(section), reason);
        Sho3bah_2->clearEntries();
        ShowMessage(QStringLiteral("تنبيه"),
                    QStringLiteral("تعذرت قراءة مواد ") + isolated(section) + QStringLiteral(" من قاعدة البيانات") +
                        QStringLiteral("\n") + reason,
                    1, 1);
    }
    if (Sho3bah_2->entryCount() > 0) Sho3bah_2->setListIndex(0);
}

void MainForm::LoadFile_Click() { Sho3bah_2->clearEntries(); }

void MainForm::StudentsCount_Click() {
    const int n = Sho3bah_2->entryCount();
    if (n == 0) return;
    db::Connection conn;
    try {
        conn.Open(data::connectionText(QStringLiteral("MyDatabase.mdb"), false));
        for (int i = 0; i < n; ++i) {
            Sho3bah_2->setListIndex(i);
            // A subject entry in the older class notation: track-class-grade.
            const QStringList parts = Sho3bah_2->listText().split(QLatin1Char('-'));
            if (parts.size() != 3) {
                data::ClassCountsList += QStringLiteral("|0");
                continue;
            }
            const QVariant count = conn.scalar(
                QStringLiteral("SELECT COUNT(*) FROM T1 WHERE instr(d5, ?) > 0 AND instr(d6, ?) > 0 AND d7 = ?"),
                {parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed()});
            data::ClassCountsList += QStringLiteral("|") + QString::number(count.toLongLong());
        }
    } catch (const db::DbError& e) {
        // No database: no counts are appended for the remaining entries.
        log::failure(lcApp(), QStringLiteral("counting the students of the subject entries"), e.message());
        ShowMessage(QStringLiteral("تنبيه"), QStringLiteral("تعذر عدّ طلاب الفصول") + QStringLiteral("\n") + e.message(), 1, 1);
    }
    Sho3bah_2->setListIndex(0);
}

// ---------------------------------------------------------------------------
// data::MainShell

QString MainForm::todayText() const { return Today->text(); }

QString MainForm::todayWeekdayName() const { return Label4->text(); }

int MainForm::dayNumber() const { return DayNumber->text().toInt(); }

void MainForm::openMainConnection() {
    if (!mainConnection_) mainConnection_ = std::make_unique<db::Connection>();
    mainConnection_->Open(data::connectionText(QStringLiteral("MyDatabase.mdb"), false));
}

db::Connection* MainForm::mainConnection() {
    try {
        return &rosterConnection();
    } catch (const db::DbError& e) {
        // The caller opens a connection of its own, which reports its failure.
        log::failure(lcApp(), QStringLiteral("opening the roster connection"), e.message());
        return nullptr;
    }
}

db::Connection& MainForm::rosterConnection() {
    // A database that could not be opened at start-up (busy, say) is tried
    // again when a roster asks for it; what stops it reaches the caller.
    if (!mainConnection_ || !mainConnection_->isOpen()) openMainConnection();
    return *mainConnection_;
}

// ---------------------------------------------------------------------------
// Hidden buttons

void MainForm::Header_Click() {
    // Loads the class roster of the chosen class through the long-lived
    // connection. Errors reach the routine that pressed it.
    printing::Header_Click(rosterConnection(), Sho3bah_1->listText(), Sho3bah_2->listText());
}

void MainForm::Reports_Click() {
    // Prepares every list layout for the chosen class; the presser has
    // pressed Header first and shows the sheet it wants afterwards.
    printing::Reports(Sho3bah_1->listText(), Sho3bah_2->listText());
}

void MainForm::ReportsMarks_Click() {
    // Prepares the ten marks layouts for the chosen class; the presser has
    // pressed Header first and shows or prints the sheet it wants afterwards.
    printing::ReportsMarks(Sho3bah_1->listText(), Sho3bah_2->listText());
}

void MainForm::Command8_Click() {
    // The exam-hall board, beside the main window, which stays enabled.
    exams::classes::showBoard();
}

void MainForm::Command1_Click() { InfoMain::showFromTopBar(); }

void MainForm::Command2_Click() {
    prepare_header_ho(QStringLiteral("aa_custum_report"), 0, QString(), 1, QStringLiteral("show"), QString());
}

bool MainForm::prepare_header(const QString&, int, const QString&, int Orientation, const QString& show_or_print,
                              const QString& subject_to_print) {
    printing::MarksSheetRequest request;
    request.section = Sho3bah_1->listText();
    request.course = Sho3bah_2->listText();
    request.semesterEnd = Final_Exam->isChecked();
    request.orientation = Orientation;
    request.showOrPrint = show_or_print;
    request.subjectToPrint = subject_to_print;
    return printing::prepareMarksSheet(request).result == printing::MarksSheetResult::Ready;
}

bool MainForm::prepare_header_ho(const QString&, int, const QString&, int, const QString& show_or_print,
                                 const QString&) {
    const int position = std::max(0, Comb_subject_list->currentIndex());
    return printing::prepareDistributionTable(QString::number(position + 1), show_or_print);
}

void MainForm::close_subject_list_Click() { pic_subject_list->hide(); }

} // namespace velmora
