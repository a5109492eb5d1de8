#pragma once
// The pictures of the main window, drawn by the program itself: the top-bar
// strip, the close and minimise marks, the home and credits pictures, the
// menu separator, the close bar of the lists panel and the report logo. Texts
// on them are drawn with the program's fonts; those of the pictures that take
// `captions` are added to it when it is given.
#include "platform/ui/PaintedText.h"

#include <QList>
#include <QPixmap>
#include <QSize>

namespace velmora::images {

QPixmap topStrip(const QSize& size, QList<ui::PaintedText>* captions = nullptr); // across the window's top edge
QPixmap closeMark(int side);                // Image11 and the panels' close marks
QPixmap minimiseMark(int side);             // Image10
QPixmap homePicture(const QSize& size, QList<ui::PaintedText>* captions = nullptr);    // Image3
QPixmap creditsPicture(const QSize& size, QList<ui::PaintedText>* captions = nullptr); // Image2 of the credits panel
QPixmap creditsIcon(int side);              // Image7(1) of the status bar
QPixmap menuSeparator(const QSize& size);   // Image9(2)
QPixmap closeBar(const QSize& size);        // Image4 under its caption "إغلاق"
QPixmap optionMark(int side, bool on);
// A picture bar of the committee panel (Image5) with its caption drawn in
// it: light grey, or red for the closing bar.
QPixmap committeeBar(const QSize& size, const QString& caption, bool red, QList<ui::PaintedText>* captions = nullptr);
// The title strip across the top of a small panel, its caption at the right.
QPixmap panelTitle(const QSize& size, const QString& caption, QList<ui::PaintedText>* captions = nullptr);
// The logo every report header shows (MinLogo), 100 x 64 pixels.
QPixmap reportLogo();

} // namespace velmora::images
