// render LAYOUT [--rows N] [--landscape] [--out DIR] [--dpi D]
//
// Fills a layout with a made-up class of N students (Arabic names of every
// length, serials, record numbers, small marks in every other field the
// layout prints), fills the header block as the header step does, and writes
// LAYOUT.pdf and LAYOUT-1.png, LAYOUT-2.png, ... into DIR (default: the
// current folder). LAYOUT is a stored layout's name or the path of a layout
// file (its blocks and images beside it), so a layout can be looked at before
// it is compiled in.
#include "platform/report/Layout.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"

#include "platform/db/Recordset.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>

using namespace velmora;

namespace {

void usage() {
    std::fprintf(stderr, "usage: render LAYOUT [--rows N] [--landscape] [--out DIR] [--dpi D]\n"
                         "  LAYOUT: a stored layout name or a layout .json file\n"
                         "  --rows N      students in the made-up class (default 30)\n"
                         "  --landscape   print the layout in landscape\n"
                         "  --out DIR     where LAYOUT.pdf and LAYOUT-<page>.png go (default .)\n"
                         "  --dpi D       resolution of the PNG pages (default 120)\n");
}

// A made-up student name: three to five parts, some of them long, so that both
// short and long names are seen in every box.
QString studentName(int i) {
    static const QStringList first = {"محمد", "عبدالله", "فهد", "خالد", "عبدالرحمن", "تركي", "ناصر",
                                      "يوسف", "إبراهيم", "سلطان", "عبدالعزيز", "ماجد", "سعود"};
    static const QStringList father = {"أحمد", "سليمان", "عبدالعزيز", "حمد", "صالح", "علي", "عبدالمحسن"};
    static const QStringList grand = {"", "بن عبدالله", "", "بن محمد", "", "", "بن سعد"};
    static const QStringList family = {"القحطاني", "الشمري", "العتيبي", "الدوسري", "الحربي", "الزهراني",
                                       "الغامدي", "المطيري", "السبيعي", "آل الشيخ"};
    QString name = first[i % first.size()] + " " + father[(i / 3) % father.size()];
    const QString g = grand[(i / 2) % grand.size()];
    if (!g.isEmpty()) name += " " + g;
    return name + " " + family[(i / 5) % family.size()];
}

// The rows: d0 serial, d1 name, d3 record number; every other field a layout
// element prints holds a small number.
std::shared_ptr<db::RowSet> madeUpClass(const report::ReportLayout& layout, int count) {
    QStringList fields = {"d0", "d1", "d2", "d3"};
    QSet<QString> known;
    for (const QString& f : fields) known.insert(f);
    for (const char* s : {"Section1", "Section2", "Section3", "Section4", "Section5"}) {
        const report::Section& section = layout.Sections(QString::fromLatin1(s));
        for (int i = 0; i < section.count(); ++i) {
            const report::Element& e = section.at(i);
            if (e.kind() != report::ElementKind::Field) continue;
            const QString f = e.DataField().toLower();
            if (!known.contains(f)) {
                known.insert(f);
                fields << f;
            }
        }
    }
    auto rows = std::make_shared<db::RowSet>();
    for (const QString& f : fields) rows->appendField(f);
    rows->open();
    for (int i = 0; i < count; ++i) {
        QVector<QVariant> row;
        row << QString::number(i + 1).rightJustified(2, '0') << studentName(i) << QString::number((i * 7) % 21)
            << QString::number(1100000000LL + i);
        for (int f = 4; f < fields.size(); ++f) row << QString::number((i * 3 + f * 5) % 16);
        rows->appendRow(row);
    }
    return rows;
}

// The header block as the header step fills it, where the layout has it.
void fillHeader(report::ReportLayout& layout) {
    const std::pair<const char*, const char*> texts[] = {
        {"kl1", "المملكة العربية السعودية"},
        {"kl2", "وزارة التعليم"},
        {"kl3", "الإدارة العامة للتعليم بمنطقة الرياض"},
        {"kl4", "ثانوية الملك عبدالعزيز"},
        {"kl5", "1446 - 1447 الفصل الدراسي الأول"},
        {"Class", "الشعبة 1  الأول الثانوي رياضيات 1-1"},
        {"Label1", "أ. عبدالرحمن بن صالح الحربي"},
    };
    for (const auto& [name, text] : texts)
        report::applyIfPresent(layout, QStringLiteral("Section4"), QString::fromLatin1(name),
                               [text = QString::fromUtf8(text)](report::Element& e) {
                                   if (e.kind() == report::ElementKind::Label) e.setCaption(text);
                               });
}

} // namespace

int main(int argc, char** argv) {
    // Rendering needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString name, out = QStringLiteral(".");
    int rowCount = 30;
    double dpi = 120;
    bool landscape = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == "--rows" && i + 1 < args.size()) rowCount = args[++i].toInt(&ok);
        else if (a == "--out" && i + 1 < args.size()) out = args[++i];
        else if (a == "--dpi" && i + 1 < args.size()) dpi = args[++i].toDouble(&ok);
        else if (a == "--landscape") landscape = true;
        else if (a == "--help" || a == "-h") { usage(); return 0; }
        else if (!a.startsWith("--") && name.isEmpty()) name = a;
        else ok = false;
        if (!ok || rowCount < 0 || dpi < 20 || dpi > 600) {
            std::fprintf(stderr, "render: bad argument %s\n", qPrintable(a));
            usage();
            return 2;
        }
    }
    if (name.isEmpty()) {
        usage();
        return 2;
    }

    try {
        std::unique_ptr<report::ReportLayout> layout =
            name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ? report::LayoutLoader::loadFile(name)
                                                                       : report::LayoutLoader::loadStored(name);
        fillHeader(*layout);
        layout->setDataSource(madeUpClass(*layout, rowCount));
        if (landscape) layout->setOrientation(report::LandscapeCode);
        const report::ReportDocument doc = layout->snapshot();

        if (!QDir().mkpath(out)) throw report::ReportError(report::ReportErrorKind::Output, "cannot make " + out);
        const QDir dir(out);
        // Pages of an earlier, longer render of this layout would mislead.
        for (const QString& old : dir.entryList({layout->name() + "-*.png"}, QDir::Files))
            if (QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(layout->name()) + "-[0-9]+\\.png"))
                    .match(old).hasMatch())
                QFile::remove(dir.filePath(old));
        const QString pdf = dir.filePath(layout->name() + ".pdf");
        report::writePdf(doc, pdf);
        std::printf("%s\n", qPrintable(pdf));
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QString png = dir.filePath(QStringLiteral("%1-%2.png").arg(layout->name()).arg(p + 1));
            if (!report::renderPageImage(doc, p, dpi).save(png))
                throw report::ReportError(report::ReportErrorKind::Output, "cannot write " + png);
            std::printf("%s\n", qPrintable(png));
        }
        std::printf("%d rows, %d pages\n", rowCount, doc.pageCount());
    } catch (const report::ReportError& e) {
        std::fprintf(stderr, "render: %s\n", e.what());
        if (!name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
            std::fprintf(stderr, "stored layouts: %s\n", qPrintable(report::storedLayoutNames().join(", ")));
        return 1;
    }
    return 0;
}
