#pragma once
// The check of the printed page: what the printing painter
// (report::QtPagePainter) draws of a sheet at 600 dpi, the resolution of an
// office printer, looked at dot by dot. A dot is inked where letters or a
// line cover at least half of it, as a printer inks it.
//
// Each text is drawn alone, with its letters black on nothing: first at 150
// dpi in a region around its box that grows until no letter reaches its
// edge, then at 600 dpi over the dots its letters take. Under them, the
// painter draws the page's other operations twice over that region (and
// nine dots to either side): everything but the letters with every line
// black ("under"), and the same without lines and outlines. Where the two
// differ by half or more, a line shows (a line a later fill hides does not).
// A text's dots fail:
// - on a line, or beside one with no dot of paper between them -> OnLine;
// - with fewer than nine dots of paper (kSideClearance, less what the dots
//   round away) between them and a line beside them on their row -> NearSide;
// - outside the text's box (more than `boxSlack` twips) -> OutOfBox, outside
//   its section band -> OutOfBand (by the dot's centre);
// - on a dot another text of the page inks -> Overlap;
// - wholly covered by a letter where the grey of the text's colour is within
//   a third of the scale of the grey under it (a text the colour of its
//   fill, a picture's ink under it), or no dot at all -> Unseen.
// A picture fails where a line drawn before it shows without it and not
// with it -> Erased.
#include "support/SheetCheck.h"

#include <functional>

namespace velmora::report { class PagePainter; }

namespace velmora::test {

// Dots of a 600-dpi printer, in twips.
constexpr double kDotTwips = 1440.0 / 600.0;
// How near a fitted text may come to the side lines of its cell: the
// fitting inset less half a line's pen (report::kFitInset - 7.5).
constexpr double kSideClearance = 22.5;

// How a page is painted: by default the printing painter's order
// (report::paintPage); the self-test hands in one that makes a fault the
// printing order never makes.
using PagePaint = std::function<void(const report::ReportDocument&, int, report::PagePainter&)>;

struct PixelOptions {
    double boxSlack = 0; // twips a dot may lie outside its box
    PagePaint paint;     // empty: report::paintPage
};

// What the check drew and looked at, for the test's timing line.
struct PixelStats {
    int pages = 0;
    int texts = 0;
    qint64 dots = 0;       // text dots looked at
    qint64 regionPixels = 0; // pixels of the regions drawn under the texts
};

// The dots the letters of text operation `index` of `page` ink, drawn alone
// by the printing painter at 600 dpi, as a rectangle of twips (invalid when
// it inks none).
QRectF printedLetters(const report::ReportDocument& doc, int page, int index);

QVector<SheetFinding> checkPrintedSheet(const QString& sheet, const report::ReportDocument& doc,
                                        const PixelOptions& options = {}, PixelStats* stats = nullptr);

} // namespace velmora::test
