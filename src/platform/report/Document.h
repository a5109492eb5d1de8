#pragma once
// Pages of a report as drawing operations in twips, measured from the top
// left corner of the paper. The paginator makes them from a layout and its
// rows; painters draw them. A document is a snapshot: later changes to the
// layout or its rows do not reach it.
#include "Layout.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

namespace velmora::report {

enum class OpKind { Box, Line, Text, Image };

struct DrawOp {
    OpKind kind = OpKind::Box;
    QString section;  // name of the section and element that made it
    QString element;
    QRectF rect;      // twips on the page
    QRectF band;      // the section band that holds it on the page: a text
                      // taller than its box may use the band, never more
    // Text: the lines around it, as the middles of the nearest line above,
    // below, left and right of its box that runs along the box (a line, a
    // side of an outlined box or text cell of its band); a side without one
    // lies kNoLine away. Invalid: not known.
    QRectF lines;
    // Text: the part of its box no other text of its band takes (cut at
    // the top of a text box beside it that begins inside it, and at the
    // foot of the line of one above that reaches into it). Invalid: all of
    // its box.
    QRectF room;
    // Box: fill (invalid: none), outline, rounded corners.
    // Text: background (invalid: none) and border.
    // Image: background (invalid: transparent).
    QColor fill;
    bool outline = false;
    bool rounded = false;
    // Line from rect.topLeft() to rect.bottomRight().
    bool dotted = false;
    // Text.
    QString text;
    FontSpec font;
    int alignment = AlignLeftCode;
    int verticalAlignment = Qt::AlignTop; // of a text that fits its box
    bool rightToLeft = true;
    bool wrap = true;
    int rotation = 0;
    QColor color = Qt::black;
    // Image.
    QImage image;
};

struct Page {
    QVector<DrawOp> ops;
};

struct ReportDocument {
    QString name;     // layout name
    QString caption;  // preview window caption
    QString title;    // the name people know the sheet by: its title and class
                      // ("كشف عام - الشعبة 1 - الرياضيات 1-1"); files are named after it
    int orientation = PortraitCode;
    QSizeF paperSize; // twips, A4 in the orientation
    QRectF printedArea; // the paper within the layout's margins, as wide as the
                        // report or its widest band, whichever is wider
    QVector<Page> pages;
    int pageCount() const { return pages.size(); }
};

// How far away a side of DrawOp::lines lies where there is no line.
constexpr double kNoLine = 1e7;

// A4 in twips.
constexpr double kA4ShortTwips = 11906.0; // 210 mm
constexpr double kA4LongTwips = 16838.0;  // 297 mm
QSizeF a4Twips(int orientation);

// Lays the layout out on A4 pages: the report header once at the top of page
// 1 above that page's page header; the page header at the top of every page;
// one detail band per row; the page footer at the foot of every page; the
// report footer once after the last row, on a new page when it does not fit.
// With no rows the headers and footers still print.
ReportDocument paginate(const ReportLayout& layout, const db::RowData* rows);

} // namespace velmora::report
