#pragma once
// The check every printed sheet passes: from the drawing operations of its
// pages and the ink of its texts as the painter sets them (report::fitText),
// it finds
// - a text covered by an opaque fill drawn after it (a box, a text's
//   background, a picture);
// - a text whose ink leaves its box by more than kInkSlack twips, or leaves
//   its section band;
// - two texts whose inks overlap;
// - a text that is cut (left out at the end of reading, or clipped);
// - a text whose ink runs into a line or a box's outline (the pen is 15
//   twips wide) where no later box or picture is filled over it;
// - a text of a heading row set smaller than kAlike of the largest beside
//   it;
// - a text asked at kReadable or more and set smaller than that.
#include "platform/report/Document.h"

#include <QString>
#include <QVector>

#include <map>
#include <tuple>

namespace velmora::test {

enum class SheetFault { Covered, OutOfBox, OutOfBand, Overlap, Cut, OnLine, Unseen, NearSide, Erased, Smaller, Unreadable };
const char* sheetFaultName(SheetFault kind);

// How far ink may leave its box: the width of a drawn line.
constexpr double kInkSlack = 15.0;
// A text of a heading row (texts of one font in boxes of one top and
// height) set smaller than this share of the largest beside it.
constexpr double kAlike = 0.8;
// The smallest readable size: a text asked at least this large is not set
// smaller.
constexpr double kReadable = 8.0;

struct SheetFinding {
    QString sheet;
    QString element;   // "Section.Element"
    SheetFault kind = SheetFault::Cut;
    QString other;     // the element it collides with (covered, overlap)
    QString text;      // the first text found with this fault
    QString detail;    // by how much, where
    int page = 0;
    int count = 0;     // how many times on the sheet (rows repeat an element)
};

// Findings gathered one per element, kind and other element, counted.
class SheetFindings {
public:
    explicit SheetFindings(const QString& sheet) : sheet_(sheet) {}
    void note(int page, const QString& element, const QString& text, SheetFault kind, const QString& other,
              const QString& detail);
    QVector<SheetFinding> list() const;

private:
    QString sheet_;
    std::map<std::tuple<QString, int, QString>, SheetFinding> found_;
};

// The faults of one sheet, one finding per element, kind and other element.
QVector<SheetFinding> checkSheet(const QString& sheet, const report::ReportDocument& doc);

// A fault a layout's fixed geometry makes unavoidable, with the reason.
struct AllowedFault {
    const char* sheet;    // a sheet name; '*' matches any run of characters
    const char* element;  // "Section.Element", the same way
    SheetFault kind;
    const char* reason;
};
// The index of the first entry of `allowed` that covers the finding, or -1.
int allowedBy(const SheetFinding& f, const QVector<AllowedFault>& allowed);

QString describe(const SheetFinding& f);

} // namespace velmora::test
