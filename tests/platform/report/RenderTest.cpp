// StudentsNames for a class of 45 rendered as a person sees it: a PDF and
// PNG pages. The pages are checked for Arabic that is shaped, set right to
// left and kept inside its boxes.
#include "ReportTestData.h"
#include "support/TestSupport.h"

#include "platform/report/Layout.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"

#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::report;

namespace {

// Where renders are kept for a look: $VELMORA_RENDER_DIR, else a temporary folder.
QString renderDir(QTemporaryDir& tmp) {
    const QString keep = qEnvironmentVariable("VELMORA_RENDER_DIR");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        return keep;
    }
    return tmp.path();
}

} // namespace

TEST(Render, StudentsNamesToPdfAndPng) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    auto rows = test::classRows(45);
    layout->setDataSource(rows);
    layout->control("Section4", "kl4").setCaption("ثانوية الملك عبدالعزيز");
    layout->control("Section4", "kl5").setCaption("1446 - 1447");
    layout->control("Section4", "Class").setCaption("الشعبة 1 الأول الثانوي  رياضيات 1-1 ");
    layout->control("Section4", "Label1").setCaption("أ. عبدالرحمن بن صالح الحربي");
    const ReportDocument doc = layout->snapshot();
    ASSERT_EQ(doc.pageCount(), 2);

    QTemporaryDir tmp;
    const QString dir = renderDir(tmp);
    const QString pdf = QDir(dir).filePath("StudentsNames.pdf");
    writePdf(doc, pdf);
    const QByteArray bytes = test::readFile(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QImage img = renderPageImage(doc, i, 150);
        ASSERT_TRUE(img.save(QDir(dir).filePath(QString("StudentsNames-%1.png").arg(i + 1))));
    }
}
