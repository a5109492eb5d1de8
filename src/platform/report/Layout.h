#pragma once
// The model of a banded report layout: a layout with a report width, margins,
// an orientation and five sections (Section4 report header, Section2 page
// header, Section1 detail, Section3 page footer, Section5 report footer), each
// holding named elements. Geometry is in twips. Sections and elements are
// found by name without regard to case; a missing name throws ReportError.
//
// A layout is described by a JSON file (see src/layouts/README.md) and is kept
// as one long-lived instance per name (layout()), so that run-time changes
// made by one command stay visible to the next.
#include "ReportError.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::db { class RowData; }

namespace velmora::report {

class ReportLayout;
class Section;
struct BandPlan;
struct ReportDocument;
struct PrintOutcome;
class PrintSession;

// A picture shared by reference: every element given the same pointer shows
// the same image (the school logo is handed to many layouts this way).
using PictureRef = std::shared_ptr<const QImage>;

enum class ElementKind { Label, Field, Box, Line, Picture };
QString elementKindName(ElementKind kind);

// Alignment codes of the report runtime.
enum AlignmentCode { AlignLeftCode = 0, AlignRightCode = 1, AlignCenterCode = 2 };

// Page orientation codes.
enum OrientationCode { PortraitCode = 1, LandscapeCode = 2 };

// The preview window's width, in twips, for a sheet of each orientation: a
// landscape sheet's commands widen the window to show the whole sheet.
inline constexpr double PortraitWindowWidth = 12315;
inline constexpr double LandscapeWindowWidth = 16700;

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double points = 8.25;
    int weight = 400; // 400 normal, 500 medium, 700 bold
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec& o) const {
        return family == o.family && points == o.points && weight == o.weight &&
               italic == o.italic && underline == o.underline;
    }
};

// The light grey of shaded boxes, &H00E0E0E0&.
QColor shadedColor();

class Element {
public:
    const QString& name() const { return name_; }
    ElementKind kind() const { return kind_; }
    Section& section() const { return *section_; }
    bool isText() const { return kind_ == ElementKind::Label || kind_ == ElementKind::Field; }

    // Run-time properties. A property that the element's kind does not have
    // throws ReportError(BadValue), as the report runtime refuses it.
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    QRectF rect() const { return QRectF(left_, top_, width_, height_); }
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);

    bool Visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& text);            // labels

    int Alignment() const { return alignment_; }
    void setAlignment(int code);                     // labels and fields: 0 left, 1 right, 2 centre

    const QString& DataField() const { return dataField_; }
    void setDataField(const QString& field);         // fields

    // Fill of a box, background of a label, field or picture; an invalid
    // colour means transparent.
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);

    PictureRef Picture() const { return picture_; }
    void setPicture(PictureRef picture);             // pictures

    // Stored style, read by the paginator.
    const FontSpec& font() const { return font_; }
    bool rightToLeft() const { return rightToLeft_; }
    bool wordWrap() const { return wordWrap_; }
    QColor foreColor() const { return foreColor_; }
    bool outlined() const { return outlined_; }   // box outline, label or field border
    bool rounded() const { return rounded_; }
    bool dotted() const { return dotted_; }
    int rotation() const { return rotation_; }    // 0, or 90 for text read bottom to top
    // A label or field that grows downwards with its text, within its section.
    bool grows() const { return grows_; }
    // Where a text that fits stands in its box: Qt::AlignTop (as the report
    // runtime sets it), Qt::AlignVCenter or Qt::AlignBottom.
    int verticalAlignment() const { return verticalAlignment_; }

private:
    friend class LayoutLoader;
    friend class Section;
    void requireKind(bool ok, const char* property) const;
    void requireLength(double twips, const char* property) const;

    Section* section_ = nullptr;
    QString name_;
    ElementKind kind_ = ElementKind::Label;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    QString caption_;
    int alignment_ = AlignLeftCode;
    QString dataField_;
    QColor backColor_;
    PictureRef picture_;
    FontSpec font_;
    bool rightToLeft_ = true;
    bool wordWrap_ = true;
    QColor foreColor_ = Qt::black;
    bool outlined_ = false;
    bool rounded_ = false;
    bool dotted_ = false;
    int rotation_ = 0;
    bool grows_ = false;
    int verticalAlignment_ = Qt::AlignTop;
};

class Section {
public:
    const QString& name() const { return name_; }
    ReportLayout& layout() const { return *layout_; }

    double Height() const { return height_; }
    void setHeight(double twips);

    // The element of that name, without regard to case; throws
    // ReportError(MissingElement) when the section has none.
    Element& Controls(const QString& name) const;
    Element* find(const QString& name) const;
    int count() const { return int(elements_.size()); }
    Element& at(int i) const { return *elements_[size_t(i)]; }

    // What the paginator worked out from the elements for the last pages
    // made (their painting order, the lines and room of each text), kept
    // with them for the next, one for each of the last few ways they stood:
    // a batch lays out the same bands hundreds of times, its courses' sheets
    // showing a few sets of columns in turn. The paginator checks that what
    // a plan was worked out from stands as it does before it uses it.
    std::vector<std::shared_ptr<const BandPlan>>& bandPlans() const { return bandPlans_; }

private:
    friend class LayoutLoader;
    friend class ReportLayout;
    ReportLayout* layout_ = nullptr;
    QString name_;
    double height_ = 0;
    std::vector<std::unique_ptr<Element>> elements_;
    // The elements by their case-folded names (the first of a name), made
    // when first asked for and again after elements were added: a sheet's
    // preparation looks up hundreds of names.
    mutable QHash<QString, Element*> byName_;
    // The same found by each element's name as the layout spells it, so
    // that a name asked for as written is found without being case-folded.
    mutable QHash<QString, Element*> bySpelling_;
    mutable size_t indexed_ = 0;
    mutable std::vector<std::shared_ptr<const BandPlan>> bandPlans_;
};

class ReportLayout {
public:
    ReportLayout();
    ~ReportLayout();
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    const QString& name() const { return name_; }
    const QString& caption() const { return caption_; }   // preview window caption
    double reportWidth() const { return reportWidth_; }
    const QMarginsF& margins() const { return margins_; } // twips
    const FontSpec& defaultFont() const { return defaultFont_; }

    // Sections by name (Section1 to Section5), without regard to case;
    // throws ReportError(MissingSection) for any other name.
    Section& Sections(const QString& name) const;
    Section& reportHeader() const { return *sections_[3]; }  // Section4
    Section& pageHeader() const { return *sections_[1]; }    // Section2
    Section& detail() const { return *sections_[0]; }        // Section1
    Section& pageFooter() const { return *sections_[2]; }    // Section3
    Section& reportFooter() const { return *sections_[4]; }  // Section5
    // Sections("s").Controls("e").
    Element& control(const QString& section, const QString& element) const;
    // The element of that name in any section, or nullptr.
    Element* findElement(const QString& name) const;

    // The rows printed by the detail section, bound by reference: the layout
    // reads them when it is shown or printed. The non-owning form is for row
    // sets that outlive the layout's use of them (the class roster).
    void setDataSource(const db::RowData* rows);
    void setDataSource(std::shared_ptr<const db::RowData> rows);
    const db::RowData* DataSource() const { return dataSource_; }

    int Orientation() const { return orientation_; }
    void setOrientation(int code);                   // 1 portrait, 2 landscape
    double Width() const { return windowWidth_; }    // preview window width, twips
    void setWidth(double twips);
    double windowHeight() const { return windowHeight_; }

    // The sheet's title as people know it ("كشف عام"), and the class it is
    // for ("الشعبة 1 - الرياضيات 1-1"), as whoever prepares the sheet names
    // them; the layout reads nothing of its own texts for it. documentTitle()
    // joins the two (either may be empty): files written or offered are
    // named after it, and after the layout's name when it is empty.
    void setDocumentTitle(const QString& title, const QString& classText = QString());
    void setDocumentClass(const QString& classText);
    QString sheetTitle() const { return title_; }
    QString documentTitle() const;

    // Pages of the layout as it stands now, with the rows of its data source.
    ReportDocument snapshot() const;
    // Opens (or refreshes) the modeless preview window and returns at once.
    void Show();
    // Prints every page on the default printer without a dialog; with no
    // printer installed, writes a PDF into the user's Documents folder and
    // tells the user where. One sheet: a print session of its own.
    PrintOutcome PrintReport();
    // Prints the layout as one sheet of a batch's print session (see
    // PrintSession in Output.h): no message until the session finishes.
    void PrintReport(PrintSession& session);
    // The preview window while it is open; null once it has been closed.
    class PreviewWindow* preview() const;

private:
    friend class LayoutLoader;
    QString name_;
    QString caption_ = QStringLiteral("Velmora");
    double reportWidth_ = 0;
    QMarginsF margins_{200, 200, 200, 200};
    FontSpec defaultFont_;
    int orientation_ = PortraitCode;
    double windowWidth_ = 12315;
    double windowHeight_ = 7410;
    std::unique_ptr<Section> sections_[5]; // Section1..Section5
    const db::RowData* dataSource_ = nullptr;
    std::shared_ptr<const db::RowData> ownedSource_;
    QPointer<class PreviewWindow> preview_;
    QString title_;
    QString classText_;
};

// Changes the element `name` of `section` with `change` when the layout has
// it and returns true; when it has no such element, changes nothing and
// returns false. For the elements that only some layouts hold (a subject
// label, a second teacher line); an element that every layout must hold is
// reached through Controls(), which refuses a missing one.
bool applyIfPresent(Section& section, const QString& name, const std::function<void(Element&)>& change);
bool applyIfPresent(ReportLayout& layout, const QString& section, const QString& name,
                    const std::function<void(Element&)>& change);

// The long-lived instance of a stored layout, loaded from the layouts compiled
// into the program on first use. Throws ReportError(BadLayout) when there is
// no such layout or its file is unsound.
ReportLayout& layout(const QString& name);
// Names of all stored layouts.
QStringList storedLayoutNames();

// ---- the stored copy, and putting a long-lived layout back ----
//
// Long-lived layouts keep what one command changed for the next. A command
// that edits one (relabels columns, moves elements, hides parts) first puts
// back, from the stored copy, what other commands may have changed.

// The layout as its file stores it: loaded once per name, never changed.
// Throws ReportError(BadLayout) as layout() does.
const ReportLayout& storedLayout(const QString& name);

// What a restore puts back, each only on the elements whose kind has it
// (a caption on labels, a data field on fields, a colour on all but lines,
// an alignment on labels and fields).
enum RestorePart : unsigned {
    RestoreCaption = 1u << 0,
    RestoreAlignment = 1u << 1,
    RestoreVisible = 1u << 2,
    RestoreDataField = 1u << 3,
    RestoreBackColor = 1u << 4,
    RestoreGeometry = 1u << 5, // left, top, width and height
};
using RestoreParts = unsigned;

// The named elements of one section of `layout`, from its stored copy. A
// name the layout lacks throws ReportError(MissingElement).
void restoreElements(ReportLayout& layout, const QString& section, const QStringList& names, RestoreParts parts);
// Every section of `layout` from its stored copy: the section heights, the
// given parts of every element both have, the orientation and the preview
// window width.
void restoreSections(ReportLayout& layout, RestoreParts parts);
// Drops every long-lived instance (and closes their previews); the next use
// loads them again. The stored copies stay. For tests.
void resetLayouts();

} // namespace velmora::report
