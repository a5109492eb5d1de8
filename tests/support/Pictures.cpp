#include "support/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QWidget>

#include <gtest/gtest.h>

namespace velmora::test {

QString picturesFolder() { return qEnvironmentVariable("VELMORA_PICTURES"); }

bool hasInk(const QImage& image, const QRectF& region) {
    const QRect r = QRectF(region.x() * image.width(), region.y() * image.height(), region.width() * image.width(),
                           region.height() * image.height())
                        .toRect()
                        .intersected(image.rect());
    if (r.isEmpty()) return false;
    const QImage part = image.copy(r).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < part.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x) ++counts[line[x]];
    }
    qint64 commonest = 0;
    for (qint64 n : counts) commonest = std::max(commonest, n);
    const qint64 total = qint64(part.width()) * part.height();
    return (total - commonest) * 1000 >= total;
}

void checkPicture(const QImage& image, const QString& name, const QList<QRectF>& inked, const QSize& size) {
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    if (size.isValid()) {
        EXPECT_EQ(image.size(), size) << name.toStdString();
    }
    for (const QRectF& region : inked) {
        EXPECT_TRUE(hasInk(image, region)) << name.toStdString() << ": nothing drawn in (" << region.x() << ", "
                                           << region.y() << ", " << region.width() << " x " << region.height() << ")";
    }
    const QString folder = picturesFolder();
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png")))) << name.toStdString();
}

QImage checkWindow(QWidget* window, const QString& name) {
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    checkPicture(shot, name, {QRectF(0, 0, 1, 1)}, window->size() * window->devicePixelRatio());
    return shot;
}

} // namespace velmora::test
