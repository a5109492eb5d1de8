// bench/report [PDF [PLAIN_PDF]]: the report engine against a plain QPainter
// program; the PDFs of the last run are kept where given.
//
// 1. Speed. The StudentsNames list of 1,000 students, every name distinct
//    (22 pages), written to a PDF by the engine (snapshot, pagination, the
//    text rule, PDF), and by a plain program that draws the same boxes,
//    texts (same fonts, same rows, each laid out once with its glyphs kept)
//    and logo straight through QPainter into the same kind of PDF. The two
//    run by turns in one process; the pages per second of each and their
//    ratio are printed. Goal: engine at least 0.8 of the plain program.
// 2. Preview memory. The resident memory the preview window adds for 2 and
//    for 100 pages, every page brought into view, and what is left after
//    the window is closed. Goal: 100 pages at most 50 MB above 2 pages.
#include "platform/db/Recordset.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"

#include "floor/Floor.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

using namespace velmora;
using namespace velmora::report;

namespace {

// A class of `count` students, every name distinct as in a school.
std::shared_ptr<db::RowSet> students(int count) {
    auto rows = std::make_shared<db::RowSet>();
    for (const char* f : {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"}) rows->appendField(f);
    rows->open();
    for (int i = 0; i < count; ++i)
        rows->appendRow({QString::number(i + 1), bench::studentName(i), "0", QString::number(1100000000LL + i * 7919),
                         "0", "", "رياضيات 1-1", "الشعبة 1"});
    return rows;
}

std::unique_ptr<ReportLayout> studentsNames(std::shared_ptr<db::RowSet> rows) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->control("Section4", "kl4").setCaption("ثانوية الملك عبدالعزيز");
    layout->control("Section4", "Class").setCaption("الشعبة 1  رياضيات 1-1  ");
    layout->control("Section4", "Label1").setCaption("أ. عبدالرحمن بن صالح الحربي");
    layout->setDataSource(std::move(rows));
    return layout;
}

// ---- the plain program ----

// What a hand-written program knows of the sheet: each band's boxes, lines,
// texts (with their fonts and alignment) and pictures, as rectangles in
// twips, read from the layout once before the clock starts.
struct PlainItem {
    OpKind kind;
    QRectF rect;
    QColor fill;
    bool outline = false;
    bool rounded = false;
    QString text;     // labels
    QString field;    // fields: the column printed
    QFont font;
    int fontKey = 0;
    int flags = 0;
    QImage image;
};

struct PlainBand {
    double height = 0;
    QVector<PlainItem> items;
};

PlainBand plainBand(const Section& s) {
    PlainBand band;
    band.height = s.Height();
    // Boxes first, texts on top, as a person would draw them.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < s.count(); ++i) {
            const Element& e = s.at(i);
            if (!e.Visible() || e.isText() != (pass == 1)) continue;
            PlainItem item;
            item.rect = e.rect();
            switch (e.kind()) {
            case ElementKind::Box:
                item.kind = OpKind::Box;
                item.fill = e.BackColor();
                item.outline = e.outlined();
                item.rounded = e.rounded();
                break;
            case ElementKind::Line:
                item.kind = OpKind::Line;
                break;
            case ElementKind::Picture:
                item.kind = OpKind::Image;
                if (e.Picture()) item.image = *e.Picture();
                break;
            default:
                item.kind = OpKind::Text;
                item.text = e.kind() == ElementKind::Label ? e.Caption() : QString();
                item.field = e.kind() == ElementKind::Field ? e.DataField() : QString();
                item.font = twipsFont(e.font());
                item.fontKey = int(qHash(e.font().family) ^ qHash(e.font().points) ^ uint(e.font().weight));
                item.flags = textFlags(e.Alignment(), false) | Qt::AlignVCenter;
                item.flags &= ~Qt::AlignTop;
                break;
            }
            band.items << item;
        }
    return band;
}

// The plain program's texts: each laid out once with its glyphs kept, as
// Qt does best.
bench::KeptTexts& plainTexts() {
    static bench::KeptTexts kept;
    return kept;
}

void drawBand(QPainter& p, const PlainBand& band, double left, double top, const db::RowData* rows, int row) {
    static const QPen pen(Qt::black, 15.0), noPen(Qt::NoPen), textPen(Qt::black);
    for (const PlainItem& item : band.items) {
        const QRectF r = item.rect.translated(left, top);
        switch (item.kind) {
        case OpKind::Box:
            p.setPen(item.outline ? pen : noPen);
            p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.rounded) p.drawRoundedRect(r, 120, 120);
            else p.drawRect(r);
            break;
        case OpKind::Line:
            p.setPen(pen);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case OpKind::Image:
            if (!item.image.isNull()) p.drawImage(zoomedRect(r, item.image.size()), item.image);
            break;
        case OpKind::Text: {
            const QString text = item.field.isEmpty() ? item.text : rows->valueAt(row, item.field).toString();
            if (text.isEmpty()) break;
            p.setPen(textPen);
            plainTexts().draw(p, r, text, item.font, item.fontKey, item.flags, true, false);
            break;
        }
        }
    }
}

// The whole list through QPainter into a PDF, paginated by hand; returns
// the pages written.
int plainPdf(const ReportLayout& layout, const PlainBand& header, const PlainBand& pageHeader,
             const PlainBand& detail, const db::RowData* rows, const QString& path) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = 1200.0 / 1440.0;
    const double left = layout.margins().left();
    const double bottom = kA4LongTwips - layout.margins().bottom() - layout.pageFooter().Height();
    int pages = 1;
    p.save();
    p.scale(k, k);
    double y = layout.margins().top();
    drawBand(p, header, left, y, rows, 0);
    y += header.height;
    drawBand(p, pageHeader, left, y, rows, 0);
    y += pageHeader.height;
    for (int r = 0; r < rows->recordCount(); ++r) {
        if (y + detail.height > bottom) {
            p.restore();
            writer.newPage();
            ++pages;
            p.save();
            p.scale(k, k);
            y = layout.margins().top();
            drawBand(p, pageHeader, left, y, rows, r);
            y += pageHeader.height;
        }
        drawBand(p, detail, left, y, rows, r);
        y += detail.height;
    }
    p.restore();
    p.end();
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(buffer.data());
    file.commit();
    return pages;
}

// ---- memory ----

double residentMB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
}

// Opens the preview of `rows` students, brings every page into view and
// returns the resident memory then; closes it before returning.
double previewMB(int rowCount, int* pageCount, double* afterClose) {
    auto layout = studentsNames(students(rowCount));
    layout->Show();
    PreviewWindow* w = layout->preview();
    settle();
    *pageCount = w->view()->pageCount();
    for (int page = 1; page <= *pageCount; ++page) {
        w->view()->setCurrentPage(page);
        w->grab(); // draws what is in view
    }
    settle();
    const double mb = residentMB();
    w->close();
    settle();
    *afterClose = residentMB();
    return mb;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QTemporaryDir tmp;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.filePath("StudentsNames.pdf");
    const QString plainPath = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.filePath("plain.pdf");

    try {
        auto rows = students(1000);
        auto layout = studentsNames(rows);
        const PlainBand header = plainBand(layout->reportHeader());
        const PlainBand pageHeader = plainBand(layout->pageHeader());
        const PlainBand detail = plainBand(layout->detail());
        // One warm-up run of each loads the fonts; the timed runs follow, by turns.
        writePdf(layout->snapshot(), path);
        plainPdf(*layout, header, pageHeader, detail, rows.get(), plainPath);
        // Each run's pages per second; the medians are compared, so that a
        // run slowed by other work on the machine does not decide.
        const int runs = 11;
        QVector<double> engineRates, plainRates;
        int pages = 0;
        QElapsedTimer timer;
        for (int r = 0; r < runs; ++r) {
            timer.start();
            const ReportDocument doc = layout->snapshot();
            writePdf(doc, path);
            engineRates << doc.pageCount() / (timer.nsecsElapsed() / 1e9);
            pages = doc.pageCount();
            timer.start();
            const int plainPages = plainPdf(*layout, header, pageHeader, detail, rows.get(), plainPath);
            plainRates << plainPages / (timer.nsecsElapsed() / 1e9);
        }
        const auto median = [](QVector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double engine = median(engineRates);
        const double plain = median(plainRates);
        std::printf("StudentsNames, 1000 students, %d pages a PDF, %d runs each, by turns (medians):\n", pages, runs);
        std::printf("  engine:         %.1f pages per second\n", engine);
        std::printf("  plain QPainter: %.1f pages per second\n", plain);
        std::printf("  ratio engine / plain: %.2f (goal: at least 0.80)\n", engine / plain);
        if (argc > 1) std::printf("PDF written to %s\n", qPrintable(path));
        if (argc > 2) std::printf("the plain program's PDF written to %s\n", qPrintable(plainPath));

        // Preview memory: one warm-up window first, so that what the first
        // window of the run loads once (fonts, styles) is not counted.
        double closed = 0;
        previewMB(45, &pages, &closed);
        const double base = residentMB();
        const double two = previewMB(45, &pages, &closed);
        const int twoPages = pages;
        const double hundred = previewMB(4596, &pages, &closed);
        std::printf("Preview memory (resident, above %.1f MB with no preview open):\n", base);
        std::printf("  %d pages: +%.1f MB\n", twoPages, two - base);
        std::printf("  %d pages: +%.1f MB, %.1f MB above %d pages (goal: at most 50 MB)\n", pages, hundred - base,
                    hundred - two, twoPages);
        std::printf("  after closing it: +%.1f MB\n", closed - base);
    } catch (const ReportError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
