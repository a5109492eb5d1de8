// render LAYOUT [--rows N] [--landscape] [--out DIR] [--dpi D] [--text NAME=TEXT ...]
//
// Fills a layout with a made-up class of N students (Arabic names of every
// length, serials, record numbers, small marks in every other field the
// layout prints), fills the header block as the header step does, and writes
// LAYOUT.pdf and LAYOUT-1.png, LAYOUT-2.png, ... into DIR (default: the
// current folder). LAYOUT is a stored layout's name or the path of a layout
// file (its blocks and images beside it), so a layout can be looked at before
// it is compiled in. --text sets a label of the header block (kl4, Class,
// ...) to TEXT after the header is filled: a long school or course name.
#include "platform/report/Layout.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"

#include "MadeUpClass.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

using namespace velmora;

namespace {

void usage() {
    std::fprintf(stderr, "usage: render LAYOUT [--rows N] [--landscape] [--out DIR] [--dpi D]\n"
                         "  LAYOUT: a stored layout name or a layout .json file\n"
                         "  --rows N      students in the made-up class (default 30)\n"
                         "  --landscape   print the layout in landscape\n"
                         "  --out DIR     where LAYOUT.pdf and LAYOUT-<page>.png go (default .)\n"
                         "  --dpi D       resolution of the PNG pages (default 120)\n"
                         "  --text NAME=TEXT  the header label NAME shows TEXT (repeatable)\n");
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
    QList<QPair<QString, QString>> texts;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == "--rows" && i + 1 < args.size()) rowCount = args[++i].toInt(&ok);
        else if (a == "--out" && i + 1 < args.size()) out = args[++i];
        else if (a == "--dpi" && i + 1 < args.size()) dpi = args[++i].toDouble(&ok);
        else if (a == "--landscape") landscape = true;
        else if (a == "--text" && i + 1 < args.size() && args[i + 1].contains(QLatin1Char('='))) {
            const QString t = args[++i];
            texts.append({t.section(QLatin1Char('='), 0, 0), t.section(QLatin1Char('='), 1)});
        }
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
        tools::fillHeader(*layout);
        for (const auto& [element, text] : texts)
            report::applyIfPresent(*layout, QStringLiteral("Section4"), element, [text = text](report::Element& e) {
                if (e.kind() == report::ElementKind::Label) e.setCaption(text);
            });
        layout->setDataSource(tools::madeUpClass(*layout, rowCount));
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
