// Every printed sheet shows every text whole: the check of SheetCheck.h over
// every stored layout filled with a made-up class of 45 students (the
// longest four-part names, ten-digit record numbers) and over the sheets the
// program prepares at run time.
#include "support/SheetCheck.h"
#include "support/SheetPixels.h"
#include "support/Pictures.h"

#include "MadeUpClass.h"
#include "printing/RosterFixture.h"

#include "data/SchoolData.h"
#include "data/SchoolHeader.h"
#include "data/SharedState.h"
#include "exams/Committee.h"
#include "exams/DataBaseSave.h"
#include "exams/LabelRows.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "platform/ui/MessageBox.h"
#include "printing/ClassRoster.h"
#include "printing/DistributionTable.h"
#include "printing/MarksSheet.h"
#include "printing/Notices.h"
#include "register/RegisterSummaries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QMap>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int kClassSize = 45;

// Faults the fixed geometry of a layout leaves no way around, with the reason.
//
// Name cells lower than the letters of their font (boxes of 127 to 230
// twips for 11.25 pt): the letters are centred between the row's lines and
// reach above and below the box, inside their row.
const QVector<AllowedFault> LowNameBoxes = {
    {"AbcentWeek", "Section1.NameField", SheetFault::OutOfBox, "box 135 high for 11.25 pt"},
    {"Books", "Section1.NameField", SheetFault::OutOfBox, "box 195 high for 11.25 pt"},
    {"General", "Section1.NameField", SheetFault::OutOfBox, "box 195 high for 11.25 pt"},
    {"YearCPU", "Section1.NameField", SheetFault::OutOfBox, "box 195 high for 11.25 pt"},
    {"YearSport", "Section1.NameField", SheetFault::OutOfBox, "box 195 high for 11.25 pt"},
    {"Lang4", "Section1.NameField", SheetFault::OutOfBox, "box 127 high for 11.25 pt"},
    {"FollowUp", "Section1.NameField", SheetFault::OutOfBox, "box 150 high for 11.25 pt"},
    {"Land30", "Section1.NameField", SheetFault::OutOfBox, "box 150 high for 11.25 pt"},
    {"MyLangUnit", "Section1.NameField", SheetFault::OutOfBox, "box 150 high for 11.25 pt"},
    {"Weeks4", "Section1.NameField", SheetFault::OutOfBox, "box 150 high for 11.25 pt"},
    // The marks sheet's rows: the name cell stands at the top of its
    // 256-twip row and is 200 high; the letters are moved down into the row,
    // which holds them clear of both its lines.
    {"marks sheet*", "Section1.Text7", SheetFault::OutOfBox, "cell 200 high at the top of its 256-twip row"},
};

const QVector<AllowedFault>& allowedFaults() {
    using F = SheetFault;
    static const QVector<AllowedFault> list = LowNameBoxes + QVector<AllowedFault>{
        // The receipts' course heads (8.25 pt in boxes 680 to 775 wide and
        // 270 high): the longest course name fits one line at 7.6 pt, and
        // the box holds no second line.
        {"ExSign prepared", "Section2.Label5", F::Unreadable, "head 775 x 270 for the longest course name"},
    };
    return list;
}

// The same on the printed page, which allows no ink beyond the box at all.
const QVector<AllowedFault>& allowedOnPaper() {
    using F = SheetFault;
    static const QVector<AllowedFault> list = LowNameBoxes + QVector<AllowedFault>{
        {"Quran", "Section1.NameField", F::OutOfBox, "box 207 high for 11.25 pt"},
        {"Quran1", "Section1.NameField", F::OutOfBox, "box 200 high for 9.75 pt"},
        {"Sport", "Section1.NameField", F::OutOfBox, "box 230 high for 11.25 pt"},
        // The notice's title: 18 pt of the heading face in a box 495 high.
        {"langNotice*", "Section4.Label18", F::OutOfBox, "box 495 high for the 18 pt heading face"},
    };
    return list;
}

struct Sheet {
    QString name;
    report::ReportDocument doc;
};

QVector<Sheet> storedSheets() {
    QVector<Sheet> out;
    for (const QString& name : report::LayoutLoader::storedNames()) {
        // The marks sheet and the distribution table are laid out at run
        // time, the register's notice and class totals bind fields the
        // made-up class does not fill as the register does (the notice's
        // year, the time late): they are checked as prepared, with their
        // own rows.
        if (name.startsWith(QLatin1String("aa_custum_report")) || name == QLatin1String("Abcentees") ||
            name == QLatin1String("AbcenteesAll"))
            continue;
        std::unique_ptr<report::ReportLayout> l = report::LayoutLoader::loadStored(name);
        tools::fillHeader(*l);
        report::applyIfPresent(*l, QStringLiteral("Section4"), QStringLiteral("Image1"),
                               [](report::Element& e) { e.setPicture(data::minLogo()); });
        l->setDataSource(tools::madeUpClass(*l, kClassSize));
        out.push_back({name, l->snapshot()});
    }
    return out;
}

} // namespace

// The check finds each kind of fault on a page made by hand, names the
// element, and passes the same texts set apart. A fill recorded after a text
// no longer hides it: the engine paints the letters of a page after its
// boxes, so "Covered" prints whole and is not a fault.
TEST(SheetCheckItself, FindsEveryKindOfFault) {
    const QString name = QStringLiteral("عبدالرحمن عبدالعزيز عبدالمحسن الشمراني");
    const auto text = [&](const char* element, const QRectF& rect, const QRectF& band, bool wrap = true) {
        report::DrawOp op;
        op.kind = report::OpKind::Text;
        op.section = QStringLiteral("Section1");
        op.element = QString::fromLatin1(element);
        op.rect = rect;
        op.band = band;
        op.text = name;
        op.font.family = QStringLiteral("Al Murn Cool");
        op.font.points = 11.25;
        op.alignment = report::AlignRightCode;
        op.wrap = wrap;
        return op;
    };
    const QRectF page(0, 0, 11906, 16838);
    report::ReportDocument doc;
    doc.paperSize = page.size();
    doc.pages.resize(1);
    QVector<report::DrawOp>& ops = doc.pages[0].ops;
    ops << text("Covered", {1000, 1000, 5000, 300}, page);
    report::DrawOp fill;
    fill.kind = report::OpKind::Box;
    fill.rect = QRectF(1000, 1000, 5000, 300);
    fill.fill = Qt::white;
    ops << fill;
    ops << text("First", {1000, 2000, 5000, 300}, page) << text("Second", {1000, 2100, 5000, 300}, page);
    ops << text("Narrow", {1000, 3000, 300, 300}, page, false);
    ops << text("Low", {1000, 4000, 5000, 100}, {0, 3800, 11906, 500});
    report::DrawOp line;
    line.kind = report::OpKind::Line;
    line.rect = QRectF(0, 5150, 11906, 0);
    ops << line << text("OnLine", {1000, 5000, 5000, 300}, page);
    // A line that a later box is filled over does not show.
    report::DrawOp hidden = line;
    hidden.rect = QRectF(0, 7150, 11906, 0);
    report::DrawOp cover = fill;
    cover.rect = QRectF(0, 7000, 11906, 300);
    ops << hidden << cover << text("OverHiddenLine", {1000, 7000, 5000, 300}, page);
    ops << text("Clear", {1000, 6000, 5000, 300}, page);
    // A heading row: one title set much smaller than the one beside it.
    report::DrawOp wide = text("Wide", {1000, 8000, 3000, 300}, page, false), tight = wide;
    wide.section = tight.section = QStringLiteral("Section2");
    tight.element = QStringLiteral("Tight");
    tight.rect.moveLeft(4000);
    tight.rect.setWidth(1700);
    ops << wide << tight;

    QStringList found;
    for (const SheetFinding& f : checkSheet(QStringLiteral("made by hand"), doc))
        found << f.element + ": " + QString::fromLatin1(sheetFaultName(f.kind));
    found.sort();
    const QStringList expected = {
        "Section1.First: ink overlaps another text",
        "Section1.Low: ink outside its box",
        "Section1.Narrow: set under 8 pt",
        "Section1.Narrow: text cut",
        "Section1.OnLine: ink on a line",
        "Section2.Tight: set smaller than its neighbours",
    };
    EXPECT_EQ(found.join('\n').toStdString(), expected.join('\n').toStdString());
}

// The sheets the program lays out at run time for a class of 45, beside the
// stored layouts.
class SheetCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window's logo is a bitmap on a white ground.
        QImage logo(100, 64, QImage::Format_RGB32);
        logo.fill(Qt::white);
        QPainter(&logo).drawImage(0, 0, QImage(QStringLiteral(":/layouts/images/logo.png")));
        data::setMinLogo(std::make_shared<const QImage>(logo));
        data::SchoolData& s = data::schoolData();
        s.setField("kl1", "الفصل الدراسي الأول");
        s.setField("kl2", "1446 - 1447");
        s.setField("kl4", "ثانوية الملك عبدالعزيز");
        ui::setMessageAnswerer([](const ui::ShownMessage&) { return ui::Answer::Ok; });
        for (const QString& course : {Quran, Art}) {
            for (int i = 0; i < kClassSize; ++i)
                db.conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES (?, ?, '0', ?, '0', '', ?, ?)",
                                {QString::number(i + 1), tools::studentName(i), tools::recordNumber(i), course, Section});
            db.conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('0', ?, '1', '0', '0', '', ?, ?)",
                            {QStringLiteral("أ. عبدالرحمن بن عبدالعزيز الشمراني"), course, Section});
        }
    }

    QVector<Sheet> marksSheets() {
        QVector<Sheet> out;
        for (const QString& course : {Quran, Art}) {
            printing::Header_Click(db.conn, Section, course);
            for (bool semesterEnd : {false, true}) {
                for (int orientation : {1, 2}) {
                    printing::MarksSheetRequest r;
                    r.section = Section;
                    r.course = course;
                    r.semesterEnd = semesterEnd;
                    r.orientation = orientation;
                    EXPECT_EQ(printing::layOutMarksSheet(r).result, printing::MarksSheetResult::Ready);
                    out.push_back({QStringLiteral("marks sheet %1 %2 %3")
                                       .arg(course, semesterEnd ? "semester-end" : "period",
                                            orientation == 1 ? "portrait" : "landscape"),
                                   report::layout(printing::MarksSheetLayout).snapshot()});
                }
            }
        }
        for (int kind = 1; kind <= 7; ++kind) {
            EXPECT_TRUE(printing::layOutDistributionTable(QString::number(kind))) << kind;
            out.push_back({QStringLiteral("distribution table %1").arg(kind),
                           report::layout(printing::DistributionLayout).snapshot()});
        }
        return out;
    }

    QVector<Sheet> labelsAndNotices() {
        QVector<Sheet> out;
        QVector<exams::LabelStudent> students;
        QVector<exams::SeatStudent> seats;
        for (int i = 0; i < kClassSize; ++i) {
            students << exams::LabelStudent{QString::number(i + 1), tools::studentName(i), tools::recordNumber(i), Section};
            seats << exams::SeatStudent{tools::studentName(i), tools::recordNumber(i)};
        }
        exams::LabelRows stickers, names;
        stickers.fillStickers(students, exams::LabelMode::Course, QStringLiteral("اللجنة الأولى"));
        names.fillNameList(students);
        exams::seatRows().fill(seats, QStringLiteral("1"), 0, QStringLiteral("اللجنة الأولى"),
                               QStringLiteral("الأول الثانوي - مسار عام"));
        for (const auto& [name, rows] : {std::pair<const char*, const db::RowData*>{"LabelPCus", &stickers},
                                         {"LabelNames", &names},
                                         {"LabelP", &exams::seatRows()}}) {
            report::ReportLayout& l = report::layout(QString::fromLatin1(name));
            l.setDataSource(rows);
            out.push_back({QStringLiteral("%1 prepared").arg(QString::fromLatin1(name)), l.snapshot()});
        }
        // The label editor's own stickers: a class text as its pick list
        // rearranges a section entry, a name, a number and a committee.
        auto records = std::make_shared<db::RowSet>();
        for (const char* f : {"id", "D0", "D1", "D2", "D3"}) records->appendField(QString::fromLatin1(f));
        records->open();
        const QStringList classes = {exams::rearrangeSectionEntry(QStringLiteral("الثاني الثانوي-مسار العلوم الشرعية-3")),
                                     exams::rearrangeSectionEntry(QStringLiteral("الأول الثانوي - مسار عام - 1")),
                                     QStringLiteral("الشعبة 101")};
        for (int i = 0; i < 12; ++i)
            records->appendRow({QString::number(i + 1), classes[i % classes.size()], tools::studentName(i),
                                QString::number(101 + i), QStringLiteral("اللجنة الأولى - قاعة المختبر")});
        static exams::CustomLabelRowSet editorRows;
        editorRows.fill(*records);
        report::ReportLayout& editor = report::layout(QStringLiteral("LabelPCus"));
        editor.setDataSource(&editorRows);
        out.push_back({QStringLiteral("LabelPCus label editor"), editor.snapshot()});
        // The receipts with the longest course names in their heads.
        report::ReportLayout& receipts = report::layout(QStringLiteral("ExSign"));
        tools::fillHeader(receipts);
        exams::setReceiptHeads(receipts, {"الدراسات الاجتماعية", "التربية الإسلامية", "الكفايات اللغوية",
                                          "الرياضيات", "الفيزياء", "الكيمياء", "الأحياء", "المهارات الرقمية"});
        receipts.setDataSource(tools::madeUpClass(receipts, kClassSize));
        out.push_back({QStringLiteral("ExSign prepared"), receipts.snapshot()});
        printing::prepareNotices();
        for (const QString& name : printing::noticeLayouts())
            out.push_back({name + QStringLiteral(" prepared"), report::layout(name).snapshot()});
        return out;
    }

    // The register's four summaries, laid out from summaries as the
    // register builds them: the day list, the notice for one student, the
    // class totals and the monthly lateness grid.
    QVector<Sheet> registerSummaries() {
        QVector<Sheet> out;
        const auto rowSet = [](const QStringList& fields) {
            auto rows = std::make_shared<db::RowSet>();
            for (const QString& f : fields) rows->appendField(f);
            rows->open();
            return rows;
        };
        const auto fields = [](const QString& first, int last) {
            QStringList f{first};
            for (int i = 0; i <= last; ++i) f << QStringLiteral("d%1").arg(i);
            return f;
        };
        const QString late = QStringLiteral("تأخر صباحي: وصل بعد بداية الحصة الأولى");
        report::ReportLayout& abcentees = report::layout(QStringLiteral("Abcentees"));
        reg::ListSummary list;
        list.rows = rowSet(fields("se", 10) << "dt" << "hm");
        for (int i = 0; i < kClassSize; ++i)
            list.rows->appendRow({QString::number(i + 1), QString::number(i + 1), tools::studentName(i),
                                  tools::recordNumber(i), "1446", "03", "15", "الأربعاء", "", "", late, "*",
                                  "1446/03/15", reg::hoursMinutes(65)});
        list.title = QStringLiteral(" تأخر  يوم 1446/03/15 هـ ");
        list.excuseLine = QStringLiteral(" بدون عذر ");
        reg::prepareList(abcentees, list);
        out.push_back({QStringLiteral("Abcentees day list"), abcentees.snapshot()});
        reg::restoreStored(abcentees);
        reg::NoticeSummary notice;
        notice.rows = rowSet(fields("se", 11));
        for (int i = 0; i < 12; ++i)
            notice.rows->appendRow({QString::number(i + 1), QString::number(i + 1), tools::studentName(6),
                                    tools::recordNumber(6), "1446", "03", QString::number(i + 10), "الأربعاء", "",
                                    "", late, "", "*"});
        notice.title = QStringLiteral("إشعار بالمخالفات السلوكية في الفترة من1446/03/01 إلى 1446/03/30");
        notice.studentName = tools::studentName(6);
        reg::prepareNotice(abcentees, notice);
        out.push_back({QStringLiteral("Abcentees notice"), abcentees.snapshot()});

        report::ReportLayout& totalsLayout = report::layout(QStringLiteral("AbcenteesAll"));
        reg::TotalsSummary totals;
        totals.rows = rowSet(fields("se", 30).mid(1));
        for (int i = 0; i < kClassSize; ++i) {
            QVariantList row{QString::number(i + 1), tools::studentName(i), reg::hoursMinutes(12 * 60 + 45),
                             reg::hoursMinutes(13 * 60 + 5),
                             reg::unexcusedDaysText(60 * 7 * 3)};
            while (row.size() < 31) row << QString();
            totals.rows->appendRow(QVector<QVariant>(row.begin(), row.end()));
        }
        totals.title = QStringLiteral(" احصائية عامة  بالتأخر ");
        reg::prepareTotals(totalsLayout, totals);
        out.push_back({QStringLiteral("AbcenteesAll totals"), totalsLayout.snapshot()});

        report::ReportLayout& gridLayout = report::layout(QStringLiteral("AbcentLand"));
        reg::GridSummary grid;
        grid.shape = {1446, 3, 3, 30};
        grid.columns = reg::schoolDayColumns(grid.shape.firstWeekday, grid.shape.length);
        grid.rows = rowSet(fields("se", 25).mid(1));
        for (int i = 0; i < kClassSize; ++i) {
            QVector<QVariant> row{QString::number(i + 1), tools::studentName(i)};
            for (int c = 0; c < reg::MaxGridColumns; ++c)
                row << ((i + c) % 3 == 0 ? reg::gridCell("1", "5", (i + c) % 2 == 0) : QString());
            row << reg::hoursMinutes(12 * 60 + 45) << reg::hoursMinutes(13 * 60 + 5);
            grid.rows->appendRow(row);
        }
        grid.title = QStringLiteral(" احصائية عامة  بالتأخر  لشهر ربيع الأول");
        grid.monthLine = QStringLiteral("ربيع الأول ( 3 )");
        grid.legend = QStringLiteral("الزمن داخل القوسين [] بدون عذر");
        grid.className = QStringLiteral("الأول الثانوي - الشعبة 1");
        reg::prepareGrid(gridLayout, grid);
        out.push_back({QStringLiteral("AbcentLand grid"), gridLayout.snapshot()});
        return out;
    }

    QVector<Sheet> allSheets() {
        QVector<Sheet> sheets = storedSheets();
        sheets += marksSheets();
        sheets += labelsAndNotices();
        sheets += registerSummaries();
        return sheets;
    }

    const QString Section = QStringLiteral("الشعبة 1");
    const QString Quran = QStringLiteral("القرآن الكريم 1");     // eleven components
    const QString Art = QStringLiteral("التربية الفنية 1");      // "السلوك والانضباط"
    test::RosterDatabase db;
};

// One table over every sheet: each fault names the sheet, the element and
// the kind; an allowed fault needs its entry, and every entry is needed.
TEST_F(SheetCheck, EverySheetShowsEveryTextWhole) {
    const QVector<Sheet> sheets = allSheets();
    const QVector<AllowedFault>& allowed = allowedFaults();
    QVector<int> used(allowed.size(), 0);
    QStringList faults;
    QMap<QString, int> byKind;
    for (const Sheet& s : sheets) {
        for (const SheetFinding& f : checkSheet(s.name, s.doc)) {
            byKind[QString::fromLatin1(sheetFaultName(f.kind))] += 1;
            if (qEnvironmentVariableIsSet("VELMORA_SHEET_FAULTS")) std::printf("%s\n", qPrintable(describe(f)));
            const int entry = allowedBy(f, allowed);
            if (entry >= 0) ++used[entry];
            else faults << describe(f);
        }
    }
    if (qEnvironmentVariableIsSet("VELMORA_SHEET_FAULTS")) {
        for (auto it = byKind.begin(); it != byKind.end(); ++it)
            std::printf("%s: %d\n", qPrintable(it.key()), it.value());
        std::printf("%lld sheets, %lld faults not allowed\n", qint64(sheets.size()), qint64(faults.size()));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // To look at them: every sheet's first page at 200 dpi, and the sheet
    // printed to PDF.
    if (const QString dir = velmora::test::picturesFolder(); !dir.isEmpty()) {
        for (const Sheet& s : sheets) {
            const QString file = QDir(dir).filePath(QString(s.name).replace(' ', '_'));
            report::renderPageImage(s.doc, 0, 200).save(file + ".png");
            report::writePdf(s.doc, file + ".pdf");
        }
    }
    for (int i = 0; i < allowed.size(); ++i)
        EXPECT_GT(used[i], 0) << "no sheet needs the entry " << allowed[i].sheet << " " << allowed[i].element << " "
                              << sheetFaultName(allowed[i].kind) << " ("
                              << allowed[i].reason << ")";
}

// The check of the printed page finds each kind of fault on a page made by
// hand, names the element, and passes a text set clear of everything.
TEST(SheetPixelsItself, FindsEveryKindOfFault) {
    const QString name = QStringLiteral("عبدالرحمن عبدالعزيز الشمراني");
    const QRectF page(0, 0, 11906, 16838);
    const auto text = [&](const char* element, const QRectF& rect, const QRectF& band = QRectF()) {
        report::DrawOp op;
        op.kind = report::OpKind::Text;
        op.section = QStringLiteral("Section1");
        op.element = QString::fromLatin1(element);
        op.rect = rect;
        op.band = band.isValid() ? band : page;
        op.text = name;
        op.font.family = QStringLiteral("Al Murn Cool");
        op.font.points = 11.25;
        op.alignment = report::AlignRightCode;
        return op;
    };
    const auto line = [](const QRectF& from) {
        report::DrawOp op;
        op.kind = report::OpKind::Line;
        op.rect = from;
        return op;
    };
    report::ReportDocument doc;
    doc.paperSize = page.size();
    doc.pages.resize(1);
    QVector<report::DrawOp>& ops = doc.pages[0].ops;
    // A line through the letters; a line beside them, clear by a few dots.
    ops << line({0, 1150, 11906, 0}) << text("OnLine", {1000, 1000, 5000, 300});
    ops << line({6020, 1900, 0, 500}) << text("NearSide", {1000, 2000, 5000, 300});
    // Letters below a low box, inside their band; lines wrapped in a box
    // reaching out of its band.
    ops << text("OutOfBox", {1000, 3000, 5000, 100}, {0, 2800, 11906, 600});
    ops << text("OutOfBand", {1000, 4000, 1500, 900}, {0, 4000, 11906, 200});
    ops << text("First", {1000, 5000, 5000, 300}) << text("Second", {1000, 5100, 5000, 300});
    // A text the colour of its cell.
    report::DrawOp grey = text("Unseen", {1000, 6000, 5000, 300});
    grey.fill = QColor(0xE0, 0xE0, 0xE0);
    grey.color = grey.fill;
    ops << grey;
    // A picture on a white ground over a line (painted as it is listed: the
    // printing order draws the line again over it).
    QImage white(20, 10, QImage::Format_RGB32);
    white.fill(Qt::white);
    report::DrawOp picture;
    picture.kind = report::OpKind::Image;
    picture.section = QStringLiteral("Section4");
    picture.element = QStringLiteral("Logo");
    picture.rect = QRectF(1000, 6800, 2000, 1000);
    picture.image = white;
    ops << line({0, 7300, 11906, 0}) << picture;
    ops << text("Clear", {1000, 8000, 5000, 300});

    PixelOptions listed;
    // What lies under the letters, painted in the order listed (the check
    // draws every text's letters alone).
    listed.paint = [](const report::ReportDocument& d, int page, report::PagePainter& painter) {
        painter.beginPage(page, d.paperSize);
        for (const report::DrawOp& op : d.pages[page].ops) {
            switch (op.kind) {
            case report::OpKind::Line: painter.drawLine(op.rect.topLeft(), op.rect.bottomRight(), op.color, false); break;
            case report::OpKind::Image:
                painter.drawImage(op.rect, report::zoomedRect(op.rect, op.image.size()), op.image, op.fill);
                break;
            case report::OpKind::Box:
            case report::OpKind::Text:
                if (op.fill.isValid() || op.outline) painter.drawBox(op.rect, op.fill, op.outline, op.rounded);
                break;
            }
        }
        painter.endPage();
    };
    report::ReportDocument pictureOnly = doc;
    pictureOnly.pages[0].ops = {line({0, 7300, 11906, 0}), picture};
    const auto findings = [](const QVector<SheetFinding>& in) {
        QStringList out;
        for (const SheetFinding& f : in) out << f.element + ": " + QString::fromLatin1(sheetFaultName(f.kind));
        return out;
    };
    EXPECT_EQ(findings(checkPrintedSheet(QStringLiteral("printing order"), pictureOnly)), QStringList());

    QStringList found = findings(checkPrintedSheet(QStringLiteral("made by hand"), doc, listed));
    found.sort();
    const QStringList expected = {
        "Section1.First: ink overlaps another text",
        "Section1.NearSide: ink near a side line of its cell",
        "Section1.OnLine: ink on a line",
        "Section1.OutOfBand: ink outside its section band",
        "Section1.OutOfBox: ink outside its box",
        "Section1.Unseen: cannot be seen against what is under it",
        "Section4.Logo: a picture hides a line",
    };
    EXPECT_EQ(found.join('\n').toStdString(), expected.join('\n').toStdString());
}

// The basmala of every sheet with the school header stands clear of the
// frame's top line by as much paper as it always did: 36 twips (15 dots) at
// least, as the portrait header sets it.
TEST_F(SheetCheck, BasmalaKeepsClearOfTheFrame) {
    int seen = 0;
    for (const Sheet& s : allSheets()) {
        const QVector<report::DrawOp>& ops = s.doc.pages[0].ops;
        const auto frame = std::find_if(ops.begin(), ops.end(), [](const report::DrawOp& op) {
            return op.kind == report::OpKind::Box && op.section == QLatin1String("Section4") && op.rounded;
        });
        for (int i = 0; i < ops.size(); ++i) {
            if (ops[i].kind != report::OpKind::Text || ops[i].text != QStringLiteral("بسم الله الرحمن الرحيم")) continue;
            ASSERT_NE(frame, ops.end()) << s.name.toStdString();
            const QRectF letters = printedLetters(s.doc, 0, i);
            const double paper = letters.top() - (frame->rect.top() + 7.5);
            EXPECT_GE(paper, 36) << s.name.toStdString() << ": " << paper << " twips under the frame's line";
            ++seen;
        }
    }
    EXPECT_GE(seen, 30);
}

// A school name of 100 letters and a course of 75 in the header of every
// sheet that has the school's header: each set as a person would set it, on
// one line or on two balanced lines at one size (never one word over all
// the rest squeezed), no letter left out nor smaller than 8 pt, and, on the
// printed page, clear of the frame's lines, of the other texts and inside
// its box.
TEST_F(SheetCheck, LongNamesInTheHeaderStandOnBalancedLines) {
    const QString school = QStringLiteral("مدرسة الأمير سلطان ابن عبدالعزيز الثانوية للبنين بنظام المقررات "
                                          "في محافظة الخرج لتحفيظ القرآن الكريم");
    const QString course = QStringLiteral("مهارات البحث ومصادر المعلومات والتفكير الناقد وحل المشكلات في العلوم العامة");
    ASSERT_EQ(school.size(), 100);
    ASSERT_EQ(course.size(), 75);
    // The class as the lists name it: the section, two spaces, the course.
    const QString caption = QStringLiteral("الشعبة 1/1 الأول الثانوي  ") + course + QStringLiteral("  ");
    int headers = 0;
    QStringList faults;
    for (const QString& name : report::LayoutLoader::storedNames()) {
        std::unique_ptr<report::ReportLayout> l = report::LayoutLoader::loadStored(name);
        tools::fillHeader(*l);
        const auto set = [&](const char* element, const QString& text) {
            return report::applyIfPresent(*l, QStringLiteral("Section4"), QString::fromLatin1(element),
                                          [&text](report::Element& e) {
                                              if (e.kind() == report::ElementKind::Label) e.setCaption(text);
                                          });
        };
        if (!set("kl4", school)) continue;
        // The marks sheets name the section in its line and the course in
        // a line of its own.
        if (set("subject", course)) set("Class", QStringLiteral("الشعبة 1/1 الأول الثانوي"));
        else set("Class", caption);
        ++headers;
        l->setDataSource(tools::madeUpClass(*l, 2));
        const report::ReportDocument doc = l->snapshot();
        report::RecordingPainter recorded;
        report::paintPage(doc, 0, recorded);
        for (const report::TextRun& run : recorded.texts(0)) {
            if (run.text != school && run.text != caption && run.text != course) continue;
            SCOPED_TRACE(name.toStdString() + " " + run.element.toStdString());
            const report::TextFit fit = report::fitText(run);
            EXPECT_FALSE(fit.cut);
            EXPECT_GE(fit.pointSize() + 0.05, kReadable);
            if (run.text == school) { EXPECT_EQ(fit.lines, 2) << "a name this long on one line"; }
            if (fit.lines == 2) {
                const double a = fit.layout->lineAt(0).naturalTextWidth(), b = fit.layout->lineAt(1).naturalTextWidth();
                EXPECT_GE(std::min(a, b) / std::max(a, b), 0.6) << "lines of " << a << " and " << b << " twips";
            }
        }
        // Smaller than the header's other lines it is, as two lines in the
        // height of one must be: the rule that keeps a heading near the
        // size of the headings beside it does not hold it.
        for (const SheetFinding& f : checkSheet(name, doc))
            if ((f.text == school || f.text == caption || f.text == course) && f.kind != SheetFault::Smaller)
                faults << describe(f);
        for (const SheetFinding& f : checkPrintedSheet(name, doc))
            if (f.text == school || f.text == caption || f.text == course) faults << "printed: " + describe(f) + " " + f.detail;
        if (name == QLatin1String("General") || name == QLatin1String("AbcentWeek"))
            checkPicture(report::renderPageImage(doc, 0, 200).copy(0, 0, 2400, 360), "sheet-long-header-" + name,
                         {QRectF(0, 0, 1, 1)});
    }
    EXPECT_GE(headers, 25);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The printed page of every sheet, looked at dot by dot (SheetPixels.h). The
// sheets are shared among the runs CTest starts (VELMORA_SHEET_SLICE=k/n
// checks every n-th sheet from the k-th); an allowed fault needs its entry,
// and every entry that names a sheet of the run is needed there.
TEST_F(SheetCheck, PrintedPagesKeepLettersClear) {
    int slice = 1, slices = 1;
    if (const QStringList s = qEnvironmentVariable("VELMORA_SHEET_SLICE").split('/'); s.size() == 2) {
        slice = s[0].toInt();
        slices = s[1].toInt();
    }
    ASSERT_TRUE(slices >= 1 && slice >= 1 && slice <= slices) << "VELMORA_SHEET_SLICE=k/n";
    QVector<Sheet> sheets;
    const QVector<Sheet> all = allSheets();
    for (int i = slice - 1; i < all.size(); i += slices) sheets << all[i];

    const QVector<AllowedFault>& allowed = allowedOnPaper();
    QVector<int> used(allowed.size(), 0), named(allowed.size(), 0);
    QStringList faults;
    PixelStats stats;
    QElapsedTimer timer;
    timer.start();
    for (const Sheet& s : sheets) {
        for (int i = 0; i < allowed.size(); ++i) {
            SheetFinding probe;
            probe.sheet = s.name;
            probe.element = QString::fromUtf8(allowed[i].element);
            probe.kind = allowed[i].kind;
            if (allowedBy(probe, {allowed[i]}) == 0) ++named[i];
        }
        for (const SheetFinding& f : checkPrintedSheet(s.name, s.doc, {}, &stats)) {
            if (qEnvironmentVariableIsSet("VELMORA_SHEET_FAULTS")) std::printf("%s\n", qPrintable(describe(f)));
            const int entry = allowedBy(f, allowed);
            if (entry >= 0) ++used[entry];
            else faults << describe(f);
        }
    }
    std::printf("%lld sheets, %d pages, %d texts, %lld dots looked at in %lld ms\n", qint64(sheets.size()),
                stats.pages, stats.texts, stats.dots, qint64(timer.elapsed()));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (int i = 0; i < allowed.size(); ++i) {
        if (named[i] == 0) continue;
        EXPECT_GT(used[i], 0) << "no sheet needs the entry " << allowed[i].sheet << " " << allowed[i].element << " "
                              << sheetFaultName(allowed[i].kind) << " (" << allowed[i].reason << ")";
    }
}
