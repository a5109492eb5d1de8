// The stored layouts written with styles and repeats load into exactly the
// elements their long form held and draw exactly the same operations. The
// long form is kept beside this test (layouts-before/, with its blocks) as
// the reference.
#include "ReportTestData.h"

#include "platform/report/LayoutLoader.h"
#include "platform/report/Painter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::report;

namespace {

QString beforeFolder() { return QStringLiteral(VELMORA_SOURCE_DIR "/tests/platform/report/layouts-before"); }

QString fontText(const FontSpec& f) {
    return QStringLiteral("%1 %2 w%3%4%5").arg(f.family).arg(f.points).arg(f.weight)
        .arg(f.italic ? " i" : "").arg(f.underline ? " u" : "");
}

QString rectText(const QRectF& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

QString colourText(const QColor& c) { return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("none"); }

// Every stored property of an element, as one line.
QString describe(const Element& e) {
    QString picture = QStringLiteral("none");
    if (e.Picture()) picture = QString::number(qHash(QByteArray(reinterpret_cast<const char*>(e.Picture()->constBits()),
                                                                int(e.Picture()->sizeInBytes()))));
    return QStringList{e.name(), elementKindName(e.kind()), rectText(e.rect()), e.Visible() ? "shown" : "hidden",
                       e.Caption(), QString::number(e.Alignment()), e.DataField(), colourText(e.BackColor()),
                       picture, fontText(e.font()), e.rightToLeft() ? "rtl" : "ltr", e.wordWrap() ? "wrap" : "nowrap",
                       colourText(e.foreColor()), e.outlined() ? "outlined" : "-", e.rounded() ? "rounded" : "-",
                       e.dotted() ? "dotted" : "-", QString::number(e.rotation())}
        .join(QLatin1Char('|'));
}

QStringList describe(const ReportLayout& l) {
    QStringList lines{QStringLiteral("%1 width %2 margins %3,%4,%5,%6 orientation %7 window %8x%9 caption %10 font %11")
                          .arg(l.name()).arg(l.reportWidth()).arg(l.margins().left()).arg(l.margins().top())
                          .arg(l.margins().right()).arg(l.margins().bottom()).arg(l.Orientation()).arg(l.Width())
                          .arg(l.windowHeight()).arg(l.caption(), fontText(l.defaultFont()))};
    for (const char* name : {"Section1", "Section2", "Section3", "Section4", "Section5"}) {
        const Section& s = l.Sections(QString::fromLatin1(name));
        lines << QStringLiteral("%1 height %2").arg(s.name()).arg(s.Height());
        for (int i = 0; i < s.count(); ++i) lines << describe(s.at(i));
    }
    return lines;
}

// Every drawing call of every page, as one line each, in drawing order.
QStringList describe(const RecordingPainter& rec) {
    QStringList lines;
    for (int p = 0; p < rec.pages.size(); ++p) {
        lines << QStringLiteral("page %1 %2x%3").arg(p).arg(rec.paperSizes.value(p).width()).arg(rec.paperSizes.value(p).height());
        for (const RecordedCall& c : rec.pages[p]) {
            QStringList f{QString::number(int(c.kind)), rectText(c.rect), rectText(c.target), colourText(c.fill),
                          c.outline ? "outline" : "-", c.rounded ? "rounded" : "-", c.dotted ? "dotted" : "-"};
            if (c.kind == OpKind::Text) {
                const TextRun& t = c.text;
                f << t.section << t.element << rectText(t.rect) << t.text << fontText(t.font) << QString::number(t.flags)
                  << QString::number(int(t.direction)) << QString::number(t.rotation) << colourText(t.color)
                  << colourText(t.back) << (t.border ? "border" : "-");
            }
            lines << f.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// The layout filled as a class list fills it: header texts in every label
// the header step writes, 60 rows (two pages and more).
QStringList drawn(ReportLayout& l, const std::shared_ptr<db::RowSet>& rows) {
    for (const char* name : {"kl3", "kl4", "kl5", "Class", "Label1", "Label2"})
        if (Element* e = l.findElement(QString::fromLatin1(name)); e && e->kind() == ElementKind::Label)
            e->setCaption(QStringLiteral("نص %1 للمقارنة").arg(QString::fromLatin1(name)));
    l.setDataSource(rows);
    RecordingPainter rec;
    paintDocument(l.snapshot(), rec);
    return describe(rec);
}

void expectSame(const QStringList& before, const QStringList& after) {
    ASSERT_EQ(before.size(), after.size()) << "before:\n" << before.join('\n').toStdString() << "\nafter:\n"
                                           << after.join('\n').toStdString();
    for (int i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].toStdString(), after[i].toStdString()) << "line " << i;
}

} // namespace

TEST(StoredLayouts, ShortFormLoadsAndDrawsExactlyAsTheLongForm) {
    auto rows = test::classRows(60);
    QStringList compared;
    for (const QString& file : QDir(beforeFolder()).entryList({"*.json"}, QDir::Files, QDir::Name)) {
        const QString name = QFileInfo(file).completeBaseName();
        SCOPED_TRACE(name.toStdString());
        compared << name;
        auto before = LayoutLoader::loadFile(beforeFolder() + "/" + file);
        auto after = LayoutLoader::loadStored(name);
        expectSame(describe(*before), describe(*after));
        const QStringList drawnBefore = drawn(*before, rows), drawnAfter = drawn(*after, rows);
        EXPECT_GT(drawnBefore.filter(QRegularExpression("^page ")).size(), 1);
        expectSame(drawnBefore, drawnAfter);
    }
    EXPECT_EQ(compared, QStringList({"Books", "General", "Quran1", "StudentsNames"}));

    // The landscape header block, which none of these uses yet.
    const QByteArray landscape = R"({"name": "Sample", "reportWidth": 15600, "orientation": "landscape",
        "sections": {"Section4": {"height": 1500, "use": "header-landscape"}}})";
    SCOPED_TRACE("header-landscape");
    auto before = LayoutLoader::parse(landscape, "Sample.json", beforeFolder());
    auto after = LayoutLoader::parse(landscape, "Sample.json", LayoutLoader::storedFolder());
    expectSame(describe(*before), describe(*after));
    expectSame(drawn(*before, rows), drawn(*after, rows));
}
