#pragma once
// The check of the printed page: every page of a sheet is drawn by the
// printing painter (report::QtPagePainter) at 600 dpi, the resolution of an
// office printer, and what it drew is looked at dot by dot. A dot is inked
// where a letter or a line covers at least half of it, as a printer inks it.
//
// Layers of a page, each drawn by the painter from the page's operations:
// - the page as printed;
// - everything but the letters, lines drawn black ("under");
// - everything but the letters, lines and outlines left out.
// Where the last two differ by more than half, a line shows (a line that a
// later fill hides does not). Each text is then drawn alone, in a region
// around its box grown until the region holds all its letters, and its dots
// are looked at:
// - a dot on a line, or beside one (no dot of paper between them) ->
//   OnLine;
// - a dot whose centre lies outside the text's box (more than `boxSlack`
//   twips) -> OutOfBox; outside its section band -> OutOfBand;
// - a dot another text inks as well -> Overlap;
// - a dot wholly covered by the letter whose grey on the printed page is
//   within a third of the scale of the grey under it (a text the colour of
//   its fill, a fill drawn over it, a picture's ink under it), or a text
//   that inks no dot at all -> Unseen;
// - for a text whose box spans its cell (`sides`), a dot less than
//   kSideClearance twips from a line beside it on its own row of dots ->
//   NearSide.
#include "support/SheetCheck.h"

namespace velmora::test {

// Dots of a 600-dpi printer, in twips.
constexpr double kDotTwips = 1440.0 / 600.0;
// How near a fitted text may come to the side lines of its cell: the
// fitting inset less half a line's pen (report::kFitInset - 7.5).
constexpr double kSideClearance = 22.5;

struct PixelOptions {
    double boxSlack = 0;   // twips a dot may lie outside its box
};

// What the check drew and looked at, for the test's timing line.
struct PixelStats {
    int pages = 0;
    int texts = 0;
    qint64 dots = 0;       // text dots looked at
    qint64 regionPixels = 0; // pixels of the regions the texts were drawn in
    qint64 t1 = 0, t2 = 0, t3 = 0;
};

QVector<SheetFinding> checkPrintedSheet(const QString& sheet, const report::ReportDocument& doc,
                                        const PixelOptions& options = {}, PixelStats* stats = nullptr);

} // namespace velmora::test
