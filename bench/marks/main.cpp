// bench/marks: the whole-school marks batch ("طباعة جميع شعب المدرسة") as the
// lists panel runs it when no printer is installed: every subject of every
// section of a 60-section, 2,400-student school (480 sheets; every student's
// four-part name distinct, as in a school), each sheet's roster loaded, the
// sheet laid out and printed into the batch's one PDF, with no pauses.
// Against it, in the same run and by turns, the floor: what Qt itself does
// best with the same pages, a plain QPdfWriter program drawing their boxes,
// lines, pictures and texts (same fonts, same places) straight into one PDF,
// each text shaped and laid out once in a QTextLayout that keeps its glyphs
// and drawn from it wherever it recurs.
//
// Prints:
//   whole school: N sheets, S sheets/s, preparation P % of rendering, floor F sheets/s
// where rendering is the time spent printing the laid-out sheets into the
// PDF (the pages made, drawn and written), and preparation the rest of the
// batch but the roster load (the Header button's work, which every printed
// list shares): the marks scheme, the teacher, the layout. Then the ratio,
// the roster load's share, and what the shaping cache keeps: its texts, its
// own estimate of their memory and the memory it really holds (what the
// heap gives back when it is emptied). Medians of the timed rounds (default
// 5, --rounds N), each batch round followed by a floor round; --keep DIR
// leaves the batch's PDF and the floor's there. Goals: the batch at least
// 80 % of the floor, preparation at most 10 % of rendering.
//
// --peak K: instead, one batch over the school's sections listed K times
// (480 K sheets on the same database), then its sheets, its seconds and the
// process's peak memory (VmHWM): a batch's memory as it grows.
#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "data/SchoolData.h"
#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "platform/ui/MessageBox.h"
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
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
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

// The main window as far as the batch reaches it: the long-lived connection.
class Shell : public data::MainShell {
public:
    explicit Shell(db::Connection& c) : c_(c) {}
    QWidget* mainWidget() override { return nullptr; }
    ui::SelectorCombo* sectionSelector() override { return nullptr; }
    ui::SelectorCombo* subjectSelector() override { return nullptr; }
    QString todayText() const override { return {}; }
    int dayNumber() const override { return 0; }
    db::Connection* mainConnection() override { return &c_; }

private:
    db::Connection& c_;
};

struct Round {
    double seconds = 0, render = 0, roster = 0;
    int sheets = 0, pages = 0, failures = 0;
};

// The batch as the lists panel runs it; `keep` collects the sheets' pages
// (outside the clock) for the floor.
Round batchRound(db::Connection& conn, const QStringList& sections, QVector<report::ReportDocument>* keep) {
    Round r;
    std::unique_ptr<report::PrintSession> session;
    QElapsedTimer clock, part;
    double keeping = 0;
    printing::MarksBatch batch;
    batch.ask = [](const QString&, int) { return true; };
    batch.wait = [](double) {};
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
    clock.start();
    session = std::make_unique<report::PrintSession>(QStringLiteral("كشوف درجات جميع الشعب"));
    const printing::MarksBatchResult result = batch.printSchool(sections, false);
    part.start();
    const report::PrintOutcome out = session->finish();
    r.render += part.nsecsElapsed() / 1e9;
    r.seconds = clock.nsecsElapsed() / 1e9 - keeping;
    r.sheets = result.printed;
    r.pages = out.pages;
    r.failures = int(result.failures.size());
    return r;
}

// The floor: the same pages drawn straight through QPainter into one PDF,
// every text laid out once at its box's width in a QTextLayout that keeps
// its glyphs, and drawn from it at each place it recurs (kept for the whole
// run, without bound: the best case); pens, brushes and fonts made once.
double floorRound(const QVector<report::ReportDocument>& docs, const QString& path) {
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
    return clock.nsecsElapsed() / 1e9;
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
    QApplication::setLayoutDirection(Qt::RightToLeft);
    int rounds = 5;
    int peakTimes = 0; // --peak K
    QString keep; // where the batch's PDF and the floor's are left
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--rounds" && i + 1 < argc) rounds = std::max(1, atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--peak" && i + 1 < argc) peakTimes = std::max(1, atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--keep" && i + 1 < argc) keep = QString::fromLocal8Bit(argv[++i]);
    }
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    ui::setMessageAnswerer([](const ui::ShownMessage& m) {
        if (!m.text.contains(QStringLiteral("لا توجد طابعة"))) std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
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
    report::PrintSession::setMessageSink([](const QString&, const QString&) {});
    const QString out = keep.isEmpty() ? home.filePath("out") : keep;
    report::PrintSession::setFallbackFolder(out);
    QString error;
    if (!data::DataRoot::ensureCreated(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    data::schoolData().setField("kl4", "ثانوية الملك عبدالعزيز");
    const int sections = 60, perSection = 40;
    db::Connection conn;
    conn.Open(data::connectionText(QStringLiteral("MyDatabase.mdb"), false));
    fillSchool(conn, sections, perSection);
    Shell shell(conn);
    data::setMainShell(&shell);
    QStringList sectionList;
    for (int s = 0; s < sections; ++s) sectionList << sectionName(s);

    if (peakTimes > 0) {
        QStringList listed;
        for (int k = 0; k < peakTimes; ++k) listed += sectionList;
        try {
            const long before = peakKb();
            const Round r = batchRound(conn, listed, nullptr);
            std::printf("peak: %d sheets, %.1f s, peak memory %.1f MB (%.1f MB before the batch)\n", r.sheets,
                        r.seconds, peakKb() / 1024.0, before / 1024.0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        data::setMainShell(nullptr);
        return 0;
    }
    try {
        // A first round loads the layout and the fonts and keeps the pages
        // for the floor; the timed rounds follow, batch and floor by turns.
        QVector<report::ReportDocument> docs;
        const Round warm = batchRound(conn, sectionList, &docs);
        if (warm.failures > 0) std::fprintf(stderr, "%d sheets not printed\n", warm.failures);
        floorRound(docs, QDir(out).filePath("floor.pdf"));
        QVector<double> rates, shares, floors, rosters, besides;
        Round last;
        for (int i = 0; i < rounds; ++i) {
            last = batchRound(conn, sectionList, nullptr);
            rates << last.sheets / last.seconds;
            shares << 100.0 * (last.seconds - last.render - last.roster) / last.render;
            rosters << 100.0 * last.roster / last.render;
            besides << 100.0 * (last.seconds - last.render) / last.render;
            floors << docs.size() / floorRound(docs, QDir(out).filePath("floor.pdf"));
        }
        const double rate = median(rates), share = median(shares), floor = median(floors);
        const auto range = [](QVector<double> v) {
            std::sort(v.begin(), v.end());
            return QStringLiteral("%1-%2").arg(v.first(), 0, 'f', 0).arg(v.last(), 0, 'f', 0);
        };
        QVector<double> ratios;
        for (int i = 0; i < rates.size(); ++i) ratios << 100.0 * rates[i] / floors[i];
        std::printf("whole school: %d sheets, %.0f sheets/s, preparation %.1f %% of rendering, floor %.0f sheets/s\n",
                    last.sheets, rate, share, floor);
        std::printf("  (%d pages; medians of %d rounds by turns, batch %s and floor %s sheets/s; batch at %.0f %% "
                    "(%s) of the floor, goal >= 80 %%; preparation goal <= 10 %%; the roster load %.1f %% of "
                    "rendering, all but rendering %.1f %%)\n",
                    last.pages, rounds, qPrintable(range(rates)), qPrintable(range(floors)), median(ratios),
                    qPrintable(range(ratios)), median(rosters), median(besides));
        const report::shapedTexts::Stats kept = report::shapedTexts::stats();
        const qint64 held = heldByShapingCache();
        std::printf("  shaping cache: %d texts, estimated %.1f MB, holds %.1f MB (bound %.1f MB)\n", kept.entries,
                    kept.bytes / 1048576.0, held / 1048576.0, report::shapedTexts::MaxBytes / 1048576.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    data::setMainShell(nullptr);
    return 0;
}
