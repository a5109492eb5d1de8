// bench/marks: the whole-school marks batch ("طباعة جميع شعب المدرسة") as a
// school runs it from the marks tab when no printer is installed: the main
// window on a 60-section, 2,400-student school (480 sheets; every student's
// four-part name distinct, as in a school), the lists panel's item pressed
// and its question answered OK. The batch takes its pairs, and for every
// sheet puts the pair into the selectors, loads the class's roster, shows the
// wait window and paints the windows, lays out the sheet and prints it into
// the batch's one PDF; its closing message names the file. All of it is
// timed, the button's own work before the batch and the PDF's writing after
// it included.
//
// Against it, in the same run and by turns, the floor: what Qt itself does
// best with the same pages, a plain QPdfWriter program drawing their boxes,
// lines, pictures and texts (same fonts, same places) straight into one PDF,
// each text shaped and laid out once in a QTextLayout that keeps its glyphs
// and drawn from it wherever it recurs. And, by turns with both, the batch's
// parts: the same batch run without the window (no selectors, no wait window,
// no painting) with its print timed through the print seam, which splits it
// into rendering (the pages made, drawn and written), the roster load (the
// Header button's work, which every printed list shares) and preparation (the
// rest: the marks scheme, the teacher, the layout).
//
// Prints:
//   whole school from the marks tab: N sheets, T ms a sheet (S sheets/s); floor ...
// then the batch's share of the floor (goal at least 85 %; beside it the
// same share in the processor time the main thread used, which what else the
// machine runs meanwhile sways less), the parts
// (preparation goal at most 10 % of rendering) and what the window adds; the
// minor page faults a sheet of the batch, of the batch without the window
// and of the floor (a page touched for the first time is dear on some
// machines: a batch that gave memory back between sheets would show here); the
// batch's share of a plain program's floor (the floor alone in a process of
// its own, run by turns with the others: the batch's first PDF sets the
// program's heap policy for the whole of its process, platform/HeapPolicy.h,
// so the floor beside it draws with that policy too, faster than a plain
// program would); and what the shaping cache keeps: its texts, its own estimate of their memory
// and the memory it really holds (what the heap gives back when it is
// emptied). Medians and ranges of the timed rounds (default 5, --rounds N),
// each after a first round that loads the layout and the fonts; --keep DIR
// leaves the batch's PDF and the floor's there.
//
// --peak K: instead, one batch from the marks tab over the school's sections
// listed K times in the section selector (480 K sheets on the same
// database), then its sheets, its seconds and the process's peak memory
// (VmHWM): a batch's memory as it grows.
#include "app/MainForm.h"
#include "app/Wiring.h"
#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "printing/ClassRoster.h"
#include "printing/MarksBatch.h"
#include "floor/Floor.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <time.h>
#include <memory>

using namespace velmora;

namespace {

const QStringList Subjects = {"رياضيات 1-1", "فيزياء 1", "كيمياء 1", "أحياء 1", "اللغة الإنجليزية 1",
                              "الدراسات الإسلامية 1", "التقنية الرقمية 1", "التربية البدنية 1"};

QString sectionName(int i) { return QStringLiteral("الشعبة %1").arg(i + 1); }

void fillSchool(db::Connection& c, int sections, int perSection) {
    db::Transaction tx(c);
    const QString sql = "INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES (?, ?, ?, ?, '0', '', ?, ?)";
    for (int s = 0; s < sections; ++s)
        for (const QString& subject : Subjects) {
            c.Execute(sql, {"0", "أ. معلم " + subject + " " + QString::number(s + 1), "1", "0", subject, sectionName(s)});
            for (int i = 0; i < perSection; ++i) {
                const int n = s * perSection + i;
                c.Execute(sql, {QString::number(i + 1), bench::studentName(n), "0", QString::number(1100000000LL + n * 7919),
                                subject, sectionName(s)});
            }
        }
    tx.commit();
}

// The processor time this thread has used, in seconds: what a round costs
// whatever else the machine runs meanwhile (the waits for the disk left out).
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The process's minor page faults so far (/proc/self/stat's tenth field):
// on some machines a page touched for the first time costs more than a
// sheet's drawing does.
long minorFaults() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // The fields after the program's name, which is in brackets.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(7).toLong();
}

struct Round {
    double seconds = 0, render = 0, roster = 0;
    double processor = 0; // the thread's processor time
    long faults = 0; // minor page faults
    int sheets = 0, pages = 0, failures = 0;
};

// What the batch's messages said: the sheets and pages of its PDF (the
// print session's message), and any other message (a failure).
struct Told {
    int sheets = 0, pages = 0;
    QStringList others;
};
Told& told() {
    static Told t;
    return t;
}

// The batch from the marks tab: the lists panel's item pressed, the question
// and the closing message answered at once.
Round windowRound(MainForm& form) {
    told() = Told();
    QElapsedTimer clock;
    const double processor = threadSeconds();
    const long faults = minorFaults();
    clock.start();
    form.PrNames_Click(19);
    Round r;
    r.seconds = clock.nsecsElapsed() / 1e9;
    r.processor = threadSeconds() - processor;
    r.faults = minorFaults() - faults;
    r.sheets = told().sheets;
    r.pages = told().pages;
    r.failures = int(told().others.size());
    for (const QString& m : told().others) std::fprintf(stderr, "message: %s\n", qPrintable(m));
    return r;
}

// The batch's parts: the same batch without the window (no selectors, no
// wait window, no painting), its roster load and print timed through its
// seams; `keep` collects the sheets' pages (outside the clock) for the floor.
Round batchRound(db::Connection& conn, const QStringList& sections, QVector<report::ReportDocument>* keep) {
    Round r;
    std::unique_ptr<report::PrintSession> session;
    QElapsedTimer clock, part;
    double keeping = 0;
    printing::MarksBatch batch;
    batch.ask = [](const QString&, int) { return true; };
    batch.progress = [](const printing::SheetPair&, int, int) {};
    batch.loadRoster = [&](const printing::SheetPair& pair) {
        part.start();
        printing::Header_Click(conn, pair.section, pair.subject);
        r.roster += part.nsecsElapsed() / 1e9;
    };
    // What the batch does without a print seam, timed: the sheet into the
    // batch's print session.
    batch.print = [&](report::ReportLayout& layout) {
        part.start();
        layout.PrintReport(*session);
        r.render += part.nsecsElapsed() / 1e9;
        if (keep) {
            part.start();
            keep->push_back(layout.snapshot());
            keeping += part.nsecsElapsed() / 1e9;
        }
    };
    const long faults = minorFaults();
    clock.start();
    session = std::make_unique<report::PrintSession>(QStringLiteral("كشوف درجات جميع الشعب"));
    const printing::MarksBatchResult result = batch.printSchool(sections, false);
    part.start();
    const report::PrintOutcome out = session->finish();
    r.render += part.nsecsElapsed() / 1e9;
    r.seconds = clock.nsecsElapsed() / 1e9 - keeping;
    r.faults = minorFaults() - faults;
    r.sheets = result.printed;
    r.pages = out.pages;
    r.failures = int(result.failures.size());
    return r;
}

// The floor: the same pages drawn straight through QPainter into one PDF,
// every text laid out once at its box's width in a QTextLayout that keeps
// its glyphs, and drawn from it at each place it recurs (kept for the whole
// run, without bound: the best case); pens, brushes and fonts made once.
Round floorRound(const QVector<report::ReportDocument>& docs, const QString& path) {
    static bench::KeptTexts kept;
    static QVector<std::pair<report::FontSpec, QFont>> fonts;
    static QHash<QRgb, QBrush> brushes;
    const auto fontIndex = [](const report::FontSpec& wanted) {
        for (int i = 0; i < fonts.size(); ++i)
            if (fonts[i].first == wanted) return i;
        fonts.push_back({wanted, report::twipsFont(wanted)});
        return int(fonts.size() - 1);
    };
    QElapsedTimer clock;
    const double processor = threadSeconds();
    const long faults = minorFaults();
    clock.start();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPainter p;
    const double k = 1200.0 / 1440.0;
    const QPen pen(Qt::black, 15.0), noPen(Qt::NoPen), textPen(Qt::black);
    const QBrush noBrush(Qt::NoBrush);
    bool first = true;
    for (const report::ReportDocument& doc : docs)
        for (const report::Page& page : doc.pages) {
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                             doc.orientation == report::LandscapeCode ? QPageLayout::Landscape
                                                                                     : QPageLayout::Portrait,
                                             QMarginsF()));
            if (first) p.begin(&writer);
            else writer.newPage();
            first = false;
            p.save();
            p.scale(k, k);
            for (const report::DrawOp& op : page.ops) {
                switch (op.kind) {
                case report::OpKind::Box:
                    p.setPen(op.outline ? pen : noPen);
                    if (!op.fill.isValid()) {
                        p.setBrush(noBrush);
                    } else {
                        auto b = brushes.find(op.fill.rgba());
                        if (b == brushes.end()) b = brushes.insert(op.fill.rgba(), QBrush(op.fill));
                        p.setBrush(*b);
                    }
                    p.drawRect(op.rect);
                    break;
                case report::OpKind::Line:
                    p.setPen(pen);
                    p.drawLine(op.rect.topLeft(), op.rect.bottomRight());
                    break;
                case report::OpKind::Image:
                    if (!op.image.isNull()) p.drawImage(report::zoomedRect(op.rect, op.image.size()), op.image);
                    break;
                case report::OpKind::Text: {
                    if (op.text.isEmpty()) break;
                    const int font = fontIndex(op.font);
                    p.setPen(textPen);
                    kept.draw(p, op.rect, op.text, fonts[font].second, font, report::textFlags(op.alignment, op.wrap),
                              op.rightToLeft, op.wrap);
                    break;
                }
                }
            }
            p.restore();
        }
    p.end();
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(buffer.data());
    file.commit();
    Round r;
    r.seconds = clock.nsecsElapsed() / 1e9;
    r.processor = threadSeconds() - processor;
    r.faults = minorFaults() - faults;
    return r;
}

// The sheets' pages, with no PDF written: the batch's print seam keeps them.
QVector<report::ReportDocument> collectPages(db::Connection& conn, const QStringList& sections) {
    QVector<report::ReportDocument> docs;
    printing::MarksBatch batch;
    batch.ask = [](const QString&, int) { return true; };
    batch.progress = [](const printing::SheetPair&, int, int) {};
    batch.loadRoster = [&](const printing::SheetPair& pair) { printing::Header_Click(conn, pair.section, pair.subject); };
    batch.print = [&](report::ReportLayout& layout) { docs.push_back(layout.snapshot()); };
    batch.printSchool(sections, false);
    return docs;
}

// A plain program's floor: the floor alone in a process of its own (this
// program with --plain-floor, which writes no PDF but the floor's), with the
// C library's own heap settings. The batch's first PDF sets the program's
// heap policy for the whole of its process (platform/HeapPolicy.h), so the
// floor of this process draws with it too.
Round plainFloorRound() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--plain-floor")});
    Round r;
    if (!child.waitForFinished(-1) || child.exitCode() != 0) return r;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() == 2) {
        r.seconds = fields[0].toDouble();
        r.processor = fields[1].toDouble();
    }
    return r;
}

// What the shaping cache holds: the heap it gives back when it is emptied.
qint64 heldByShapingCache() {
    malloc_trim(0);
    const qint64 before = qint64(mallinfo2().uordblks);
    report::shapedTexts::clear();
    malloc_trim(0);
    return before - qint64(mallinfo2().uordblks);
}

// The process's peak resident memory in kB (VmHWM).
long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::prepareApplication();
    int rounds = 5;
    int peakTimes = 0; // --peak K
    bool plainFloor = false; // --plain-floor: one floor round alone (see plainFloorRound)
    QString keep; // where the batch's PDF and the floor's are left
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--plain-floor") plainFloor = true;
        if (QByteArray(argv[i]) == "--rounds" && i + 1 < argc) rounds = std::max(1, atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--peak" && i + 1 < argc) peakTimes = std::max(1, atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--keep" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
    }
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    // The question is answered OK; the print session's message gives the
    // sheets and pages of the PDF; anything else is a failure.
    ui::setMessageAnswerer([](const ui::ShownMessage& m) {
        static const QRegularExpression counts(QStringLiteral("عدد الأوراق: (\\d+)\\s+عدد الصفحات: (\\d+)"));
        const QRegularExpressionMatch match = counts.match(m.text);
        if (match.hasMatch()) {
            told().sheets += match.captured(1).toInt();
            told().pages += match.captured(2).toInt();
        } else if (m.text != printing::schoolSheetsQuestion()) {
            told().others << m.text;
        }
        return ui::Answer::Ok;
    });
    // No printer: the batch goes into its PDF, whatever this machine has.
    struct NoPrinter : report::PrintSystem {
        report::DefaultPrinter defaultPrinter() override { return {}; }
        QStringList printers() override { return {}; }
        report::JobAnswer submit(const QString&, const QString&, const QString&, const report::JobOptions&) override {
            return {};
        }
    };
    report::setPrintSystem(std::make_shared<NoPrinter>());
    const QString out = keep.isEmpty() ? home.filePath("out") : keep;
    report::PrintSession::setFallbackFolder(out);
    QString error;
    if (!data::DataRoot::ensureCreated(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const int sections = 60, perSection = 40;
    db::Connection conn;
    conn.Open(data::connectionText(QStringLiteral("MyDatabase.mdb"), false));
    // The school's data complete, so that the start asks nothing.
    conn.Execute(QStringLiteral("UPDATE MyInfo SET Admin = ?, School = ? WHERE id = 1"),
                 {QStringLiteral("إدارة تعليم المنطقة"), QStringLiteral("ثانوية الملك عبدالعزيز")});
    data::schoolData().setField("kl4", "ثانوية الملك عبدالعزيز");
    fillSchool(conn, sections, perSection);
    QStringList sectionList;
    for (int s = 0; s < sections; ++s) sectionList << sectionName(s);

    if (plainFloor) {
        const QVector<report::ReportDocument> docs = collectPages(conn, sectionList);
        floorRound(docs, QDir(out).filePath("floor.pdf")); // the fonts loaded
        const Round r = floorRound(docs, QDir(out).filePath("floor.pdf"));
        std::printf("%.9f %.9f\n", r.seconds * 480.0 / docs.size(), r.processor * 480.0 / docs.size());
        return 0;
    }

    // The main window on its lists panel's marks tab, a class chosen.
    app::installServices();
    MainForm* form = MainForm::instance();
    form->show();
    form->BarTop_Click(2);
    form->Label2_Click(3);
    form->Sho3bah_1->setListIndex(0);
    QApplication::processEvents();
    told() = Told();

    if (peakTimes > 0) {
        for (int k = 1; k < peakTimes; ++k)
            for (const QString& s : sectionList) form->Sho3bah_1->addEntry(s);
        const long before = peakKb();
        const Round r = windowRound(*form);
        std::printf("peak: %d sheets, %.1f s, peak memory %.1f MB (%.1f MB before the batch)\n", r.sheets, r.seconds,
                    peakKb() / 1024.0, before / 1024.0);
        app::resetServices();
        return r.failures > 0 ? 1 : 0;
    }
    try {
        // A first round of each loads the layout and the fonts; the parts'
        // keeps the pages for the floor. The timed rounds follow, the batch
        // from the marks tab, the floor and the parts by turns.
        QVector<report::ReportDocument> docs;
        const Round warm = batchRound(conn, sectionList, &docs);
        if (warm.failures > 0) std::fprintf(stderr, "%d sheets not printed\n", warm.failures);
        windowRound(*form);
        floorRound(docs, QDir(out).filePath("floor.pdf"));
        QVector<double> perSheet, rates, floors, ratios, processorRatios, partsPerSheet, partsRatios, shares, rosters,
            renders, plainFloors, plainRatios, plainPartsRatios, faults, floorFaults, partsFaults;
        Round last;
        for (int i = 0; i < rounds; ++i) {
            last = windowRound(*form);
            if (last.sheets != int(docs.size()) || last.failures > 0) {
                std::fprintf(stderr, "the batch printed %d sheets of %d\n", last.sheets, int(docs.size()));
                return 1;
            }
            const Round floor = floorRound(docs, QDir(out).filePath("floor.pdf"));
            const Round parts = batchRound(conn, sectionList, nullptr);
            const Round plain = plainFloorRound();
            perSheet << 1000.0 * last.seconds / last.sheets;
            rates << last.sheets / last.seconds;
            floors << docs.size() / floor.seconds;
            ratios << 100.0 * rates.last() / floors.last();
            processorRatios << 100.0 * floor.processor / last.processor;
            partsPerSheet << 1000.0 * parts.seconds / parts.sheets;
            partsRatios << 100.0 * (parts.sheets / parts.seconds) / floors.last();
            if (plain.seconds > 0) {
                plainFloors << 480.0 / plain.seconds;
                plainRatios << 100.0 * rates.last() / plainFloors.last();
                plainPartsRatios << 100.0 * (parts.sheets / parts.seconds) / plainFloors.last();
            }
            renders << 1000.0 * parts.render / parts.sheets;
            faults << double(last.faults) / last.sheets;
            floorFaults << double(floor.faults) / docs.size();
            partsFaults << double(parts.faults) / parts.sheets;
            shares << 100.0 * (parts.seconds - parts.render - parts.roster) / parts.render;
            rosters << 100.0 * parts.roster / parts.render;
        }
        const auto range = [](QVector<double> v, int decimals) {
            std::sort(v.begin(), v.end());
            return QStringLiteral("%1-%2").arg(v.first(), 0, 'f', decimals).arg(v.last(), 0, 'f', decimals);
        };
        std::printf("whole school from the marks tab: %d sheets, %.2f ms a sheet (%.0f sheets/s); floor %.2f ms a "
                    "sheet (%.0f sheets/s)\n",
                    last.sheets, median(perSheet), median(rates), 1000.0 / median(floors), median(floors));
        std::printf("  (%d pages; medians of %d rounds by turns, the batch %s sheets/s, the floor %s; the batch at "
                    "%.0f %% (%s) of the floor, goal >= 85 %%; in processor time %.0f %% (%s))\n",
                    last.pages, rounds, qPrintable(range(rates, 0)), qPrintable(range(floors, 0)), median(ratios),
                    qPrintable(range(ratios, 0)), median(processorRatios), qPrintable(range(processorRatios, 0)));
        std::printf("  the batch without the window: %.2f ms a sheet (%s), %.0f %% (%s) of the floor; rendering "
                    "%.2f ms a sheet, preparation %.1f %% of it (goal <= 10 %%), the roster load %.1f %%; the window "
                    "adds %.2f ms a sheet (the selectors, the wait window, painting)\n",
                    median(partsPerSheet), qPrintable(range(partsPerSheet, 2)), median(partsRatios),
                    qPrintable(range(partsRatios, 0)), median(renders), median(shares), median(rosters),
                    median(perSheet) - median(partsPerSheet));
        if (!plainFloors.isEmpty())
            std::printf("  a plain program's floor (alone in a process of its own, the C library's own heap): %.0f "
                        "sheets/s (%s); the batch at %.0f %% (%s) of it, without the window %.0f %% (%s)\n",
                        median(plainFloors), qPrintable(range(plainFloors, 0)), median(plainRatios),
                        qPrintable(range(plainRatios, 0)), median(plainPartsRatios),
                        qPrintable(range(plainPartsRatios, 0)));
        std::printf("  minor page faults a sheet: the batch %.1f (%s), without the window %.1f, the floor %.1f\n",
                    median(faults), qPrintable(range(faults, 1)), median(partsFaults), median(floorFaults));
        const report::shapedTexts::Stats kept = report::shapedTexts::stats();
        const qint64 held = heldByShapingCache();
        std::printf("  shaping cache: %d texts, estimated %.1f MB, holds %.1f MB (bound %.1f MB)\n", kept.entries,
                    kept.bytes / 1048576.0, held / 1048576.0, report::shapedTexts::MaxBytes / 1048576.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    app::resetServices();
    return 0;
}
