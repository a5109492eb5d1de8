#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

using namespace velmora::ui;

TEST(Twips, ConvertAtFifteenTwipsAPixel) {
    struct Case { double twips; int px; };
    const Case cases[] = {{0, 0}, {15, 1}, {6825, 455}, {345, 23}, {7, 0}, {8, 1}, {-150, -10}, {3412.5, 228}};
    for (const Case& c : cases) EXPECT_EQ(tw(c.twips), c.px) << c.twips;
    EXPECT_EQ(toTwips(455), 6825);
    EXPECT_EQ(twRect(60, -150, 6725, 450), QRect(4, -10, 448, 30));
    QWidget w;
    place(&w, 150, 300, 1500, 450);
    EXPECT_EQ(w.geometry(), QRect(10, 20, 100, 30));
}

TEST(Colors, StoredValuesAreBlueGreenRed) {
    EXPECT_EQ(vbColor(0x4E47F1), QColor(241, 71, 78));
    EXPECT_EQ(vbColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(vbColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(vbColor(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(vbColor(0), QColor(0, 0, 0));
}

TEST(Colors, HighBitValuesComeFromThePalette) {
    const QPalette pal = QGuiApplication::palette();
    EXPECT_EQ(vbColor(0x8000000D), pal.color(QPalette::Highlight));
    EXPECT_EQ(vbColor(0x8000000F), pal.color(QPalette::Button));
    EXPECT_EQ(vbColor(0x80000005), pal.color(QPalette::Base));
    EXPECT_EQ(vbColor(0x80000008), pal.color(QPalette::Text));
    EXPECT_EQ(vbColor(0x80000012), pal.color(QPalette::ButtonText));
}

TEST(Fonts, SystemFontNamesResolveToInstalledArabicFonts) {
    // Registered with the application object, before any vbFont call.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Al OnWan"))).family(), QStringLiteral("Noto Kufi Arabic"));
    for (const FontSubstitution& s : fontSubstitutionTable()) {
        const QFont font = vbFont(s.family, 12);
        const QString resolved = QFontInfo(font).family();
        EXPECT_TRUE(s.substitutes.contains(resolved))
            << s.family.toStdString() << " -> " << resolved.toStdString();
    }
    // A plain QFont by the system's name works too once registered.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Al Murn Cool"))).family(), QStringLiteral("Noto Naskh Arabic UI"));
}

TEST(Fonts, FractionalPointSizesAndBoldAreKept) {
    const QFont font = vbFont(QStringLiteral("Al Murn Cool"), 12.75, true);
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12.75);
    EXPECT_TRUE(font.bold());
    EXPECT_DOUBLE_EQ(vbFont(QStringLiteral("AL OnWan Far"), 14.25).pointSizeF(), 14.25);
}
