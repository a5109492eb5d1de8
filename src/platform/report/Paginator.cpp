// The paginator: turns a layout and its rows into pages of drawing
// operations, the way the banded report runtime lays out its sections.
#include "Document.h"
#include "Painter.h"

#include "platform/db/RowData.h"

#include <QFontMetricsF>
#include <algorithm>

namespace velmora::report {

QSizeF a4Twips(int orientation) {
    return orientation == LandscapeCode ? QSizeF(kA4LongTwips, kA4ShortTwips)
                                        : QSizeF(kA4ShortTwips, kA4LongTwips);
}

namespace {

// Painting order within a band: boxes, then pictures, then lines, then the
// texts, so that labels and fields stand on top of the boxes that hold them.
int paintRank(ElementKind kind) {
    switch (kind) {
    case ElementKind::Box: return 0;
    case ElementKind::Picture: return 1;
    case ElementKind::Line: return 2;
    case ElementKind::Label:
    case ElementKind::Field: return 3;
    }
    return 3;
}

// What a band's pages take from each element of its section besides its
// text, picture and colours: while these are as they were, so is what was
// worked out from them. (An element's font and other stored style are set
// when its layout is loaded, and never change.)
struct ElementShape {
    const Element* element = nullptr;
    bool visible = false;
    bool captioned = false; // a label with a caption
    bool breaks = false;    // its caption holds a line break
    int alignment = 0;
    double left = 0, top = 0, width = 0, height = 0;

    explicit ElementShape(const Element& e)
        : element(&e), visible(e.Visible()), captioned(!e.Caption().isEmpty()),
          breaks(e.Caption().contains(QLatin1Char('\r')) || e.Caption().contains(QLatin1Char('\n'))),
          alignment(e.Alignment()), left(e.Left()), top(e.Top()), width(e.Width()), height(e.Height()) {}
    bool operator==(const ElementShape& o) const {
        return element == o.element && visible == o.visible && captioned == o.captioned && breaks == o.breaks &&
               alignment == o.alignment && left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

} // namespace

// A band's elements in painting order, the lines around each of its texts
// and the room each text has, and the band's width: what the paginator
// works out from a section's elements, kept with the section (Section::
// bandPlans) while they stand as they did.
struct BandPlan {
    double reportWidth = 0;
    std::vector<ElementShape> shapes; // the section's elements as the plan found them
    double width = 0;
    std::vector<const Element*> order;
    std::vector<QRectF> lines; // per element of order; invalid for all but upright texts
    std::vector<QRectF> rooms; // the same: where another text's box cuts into its box
};

namespace {

// Whether `plan` was worked out from the section as it stands.
bool holds(const BandPlan& plan, const Section& section) {
    if (plan.reportWidth != section.layout().reportWidth() || plan.shapes.size() != size_t(section.count()))
        return false;
    for (int i = 0; i < section.count(); ++i)
        if (!(plan.shapes[size_t(i)] == ElementShape(section.at(i)))) return false;
    return true;
}

// The lines around each upright text of the band (BandPlan::lines), from
// the band's top left corner.
void findLines(BandPlan& plan) {
    const std::vector<const Element*>& order_ = plan.order;
    struct Stroke {
        bool across; // runs left to right
        double at, from, to;
    };
    std::vector<Stroke> strokes;
    const auto outline = [&](const QRectF& r) {
        strokes.push_back({true, r.top(), r.left(), r.right()});
        strokes.push_back({true, r.bottom(), r.left(), r.right()});
        strokes.push_back({false, r.left(), r.top(), r.bottom()});
        strokes.push_back({false, r.right(), r.top(), r.bottom()});
    };
    for (const Element* e : order_) {
        if (!e->Visible()) continue;
        const QRectF r(e->Left(), e->Top(), e->Width(), e->Height());
        switch (e->kind()) {
        case ElementKind::Box:
        case ElementKind::Label:
        case ElementKind::Field:
            if (e->outlined()) outline(r);
            break;
        case ElementKind::Line:
            if (r.height() == 0) strokes.push_back({true, r.top(), std::min(r.left(), r.right()), std::max(r.left(), r.right())});
            else if (r.width() == 0) strokes.push_back({false, r.left(), std::min(r.top(), r.bottom()), std::max(r.top(), r.bottom())});
            break;
        case ElementKind::Picture: break;
        }
    }
    plan.lines.assign(order_.size(), QRectF());
    for (size_t i = 0; i < order_.size(); ++i) {
        const Element* e = order_[i];
        if (!e->Visible() || e->rotation() != 0 ||
            (e->kind() != ElementKind::Label && e->kind() != ElementKind::Field))
            continue;
        const QRectF box(e->Left(), e->Top(), e->Width(), e->Height());
        // Where its letters stand: a line above or below counts where it
        // runs past that point, a line beside it where it runs past the
        // box's middle.
        const double anchor = e->Alignment() == AlignCenterCode ? box.center().x()
                              : e->Alignment() == AlignRightCode ? box.right() - std::min(box.width() / 2, kFitInset)
                                                                 : box.left() + std::min(box.width() / 2, kFitInset);
        double top = -kNoLine, bottom = kNoLine, left = -kNoLine, right = kNoLine;
        for (const Stroke& s : strokes) {
            const double along = s.across ? anchor : box.center().y();
            if (along < s.from || along > s.to) continue;
            const double centre = s.across ? box.center().y() : box.center().x();
            double& before = s.across ? top : left;
            double& after = s.across ? bottom : right;
            if (s.at <= centre) before = std::max(before, s.at);
            else after = std::min(after, s.at);
        }
        plan.lines[i] = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
}

// The part of each upright text's box that the other texts of the band
// leave it (BandPlan::rooms): cut at the top of a text box over it that
// begins inside it, and at the foot of the line of one above that reaches
// into it (a one-line text at the top of its box takes a line of its font
// there, not its whole box). The layouts' boxes overlap (a class line's box
// over the teacher's); a text set on two lines keeps to its part.
void findRooms(BandPlan& plan) {
    const std::vector<const Element*>& order_ = plan.order;
    plan.rooms.assign(order_.size(), QRectF());
    const auto isText = [](const Element* e) {
        return e->Visible() && (e->kind() == ElementKind::Field ||
                                (e->kind() == ElementKind::Label && !e->Caption().isEmpty()));
    };
    // Where the letters of a text above reach down to: a one-line text
    // at the top of its box, a line of its font; any other, its box.
    // Found once for each text, when a text below needs it.
    std::vector<double> reach(order_.size(), -1);
    const auto usedBottom = [&](size_t j) {
        if (reach[j] >= 0) return reach[j];
        const Element* o = order_[j];
        double used = o->Top() + o->Height();
        const bool atTop = !(o->verticalAlignment() & (Qt::AlignVCenter | Qt::AlignBottom));
        if (atTop && o->rotation() == 0 && !o->Caption().contains(QLatin1Char('\r')) &&
            !o->Caption().contains(QLatin1Char('\n'))) {
            const double line = QFontMetricsF(twipsFont(o->font())).height();
            if (o->Height() < 1.5 * line) used = std::min(used, o->Top() + line);
        }
        return reach[j] = used;
    };
    for (size_t i = 0; i < order_.size(); ++i) {
        const Element* e = order_[i];
        if (!isText(e) || e->rotation() != 0) continue;
        const QRectF box(e->Left(), e->Top(), e->Width(), e->Height());
        double top = box.top(), bottom = box.bottom();
        for (size_t j = 0; j < order_.size(); ++j) {
            const Element* o = order_[j];
            if (j == i || !isText(o)) continue;
            const QRectF r(o->Left(), o->Top(), o->Width(), o->Height());
            // Over it or under it: across, over half the narrower of the
            // two (a column's box that runs a little into the name's does
            // not count).
            const double across = std::min(r.right(), box.right()) - std::max(r.left(), box.left());
            if (across < std::min(r.width(), box.width()) / 2) continue;
            if (r.top() > box.top() && r.top() < bottom) bottom = r.top();
            if (r.top() < box.top() && r.bottom() > top && r.bottom() < box.bottom()) top = std::max(top, usedBottom(j));
        }
        if (top != box.top() || bottom != box.bottom())
            plan.rooms[i] = QRectF(box.left(), top, box.width(), std::max(0.0, bottom - top));
    }
}

// How many ways a section's elements stood are kept with it (Section::
// bandPlans): more than the sets of columns a school's courses show.
constexpr size_t KeptPlans = 16;

// The section's plan: a kept one that holds (the latest first), else one
// worked out anew and kept in place of the one least lately used.
std::shared_ptr<const BandPlan> planOf(const Section& section) {
    std::vector<std::shared_ptr<const BandPlan>>& kept = section.bandPlans();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (holds(**it, section)) {
            std::rotate(kept.begin(), it, it + 1);
            return kept.front();
        }
    auto plan = std::make_shared<BandPlan>();
    plan->reportWidth = section.layout().reportWidth();
    plan->width = plan->reportWidth;
    plan->shapes.reserve(size_t(section.count()));
    for (int i = 0; i < section.count(); ++i) {
        const Element& e = section.at(i);
        plan->shapes.emplace_back(e);
        plan->order.push_back(&e);
        // A sheet may move its elements beyond the stored report width
        // (a landscape sheet widens its columns): the band holds them, so
        // that a text is never cut by a band narrower than its own box.
        if (e.Visible()) plan->width = std::max(plan->width, e.Left() + e.Width());
    }
    std::stable_sort(plan->order.begin(), plan->order.end(), [](const Element* a, const Element* b) {
        return paintRank(a->kind()) < paintRank(b->kind());
    });
    findLines(*plan);
    findRooms(*plan);
    if (kept.size() >= KeptPlans) kept.pop_back();
    kept.insert(kept.begin(), std::move(plan));
    return kept.front();
}

class Band {
public:
    explicit Band(const Section& section) : section_(section), plan_(planOf(section)) {}

    double height() const { return section_.Height(); }
    double width() const { return plan_->width; }
    int size() const { return int(plan_->order.size()); }

    // Appends the band's operations with its top at `top` on the page; fields
    // read `row` of `rows` (no row: empty).
    // A growing text takes the height its wrapped lines need (never less
    // than stored), as far as the bottom of its band.
    static void growToText(DrawOp& op) {
        if (op.text.isEmpty() || op.rotation != 0) return;
        QString text = op.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QFontMetricsF metrics(twipsFont(op.font));
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, op.rect.width(), 1e7),
                                                   Qt::TextWordWrap | Qt::AlignTop, text);
        // A quarter line of slack, as the text rule allows a box.
        const double height = std::min(needed.height() + metrics.lineSpacing() / 4, op.band.bottom() - op.rect.top());
        if (height > op.rect.height()) op.rect.setHeight(height);
    }

    void place(Page& page, double left, double top, const db::RowData* rows, int row) const {
        if (section_.Height() <= 0) return;
        const std::vector<const Element*>& order = plan_->order;
        const QRectF band(left, top, plan_->width, section_.Height());
        for (size_t i = 0; i < order.size(); ++i) {
            const Element* e = order[i];
            if (!e->Visible()) continue;
            // Made in place in the page's list (an operation is large);
            // taken off again when it draws nothing.
            page.ops.emplace_back();
            DrawOp& op = page.ops.back();
            op.section = section_.name();
            op.element = e->name();
            op.rect = QRectF(left + e->Left(), top + e->Top(), e->Width(), e->Height());
            op.band = band;
            switch (e->kind()) {
            case ElementKind::Box:
                op.kind = OpKind::Box;
                op.fill = e->BackColor();
                op.outline = e->outlined();
                op.rounded = e->rounded();
                break;
            case ElementKind::Line:
                op.kind = OpKind::Line;
                op.dotted = e->dotted();
                op.color = e->foreColor();
                break;
            case ElementKind::Picture: {
                const PictureRef pic = e->Picture();
                if ((!pic || pic->isNull()) && !e->BackColor().isValid()) {
                    page.ops.pop_back();
                    continue;
                }
                op.kind = OpKind::Image;
                if (pic) op.image = withoutPaperGround(*pic);
                op.fill = e->BackColor();
                break;
            }
            case ElementKind::Label:
            case ElementKind::Field: {
                op.kind = OpKind::Text;
                if (e->kind() == ElementKind::Label) {
                    op.text = e->Caption();
                } else if (rows && row >= 0 && !e->DataField().isEmpty()) {
                    // A field the rows lack prints empty.
                    op.text = rows->valueAt(row, fieldOf(i, rows)).toString();
                }
                op.fill = e->BackColor();
                op.outline = e->outlined();
                if (op.text.isEmpty() && !op.fill.isValid() && !op.outline) {
                    page.ops.pop_back();
                    continue;
                }
                op.font = e->font();
                op.alignment = e->Alignment();
                op.verticalAlignment = e->verticalAlignment();
                op.rightToLeft = e->rightToLeft();
                op.wrap = e->wordWrap();
                op.rotation = e->rotation();
                op.color = e->foreColor();
                if (plan_->lines[i].isValid()) op.lines = plan_->lines[i].translated(left, top);
                if (plan_->rooms[i].isValid()) op.room = plan_->rooms[i].translated(left, top);
                if (e->grows()) growToText(op);
                break;
            }
            }
        }
    }

private:
    // The column of `rows` that element i of the order reads, found by its
    // name once for all the rows a band is placed with (a sheet's detail
    // band is placed once a row).
    int fieldOf(size_t i, const db::RowData* rows) const {
        if (fieldsOf_ != rows) {
            const std::vector<const Element*>& order = plan_->order;
            fields_.assign(order.size(), -1);
            for (size_t k = 0; k < order.size(); ++k)
                if (!order[k]->DataField().isEmpty()) fields_[k] = rows->fieldIndex(order[k]->DataField());
            fieldsOf_ = rows;
        }
        return fields_[i];
    }

    const Section& section_;
    const std::shared_ptr<const BandPlan> plan_;
    mutable const db::RowData* fieldsOf_ = nullptr; // the rows fields_ was found for
    mutable std::vector<int> fields_;               // per element of the order: its column, or -1
};

} // namespace

ReportDocument paginate(const ReportLayout& layout, const db::RowData* rows) {
    ReportDocument doc;
    doc.name = layout.name();
    doc.caption = layout.caption();
    doc.orientation = layout.Orientation();
    doc.paperSize = a4Twips(doc.orientation);

    const Band reportHeader(layout.reportHeader());
    const Band pageHeader(layout.pageHeader());
    const Band detail(layout.detail());
    const Band pageFooter(layout.pageFooter());
    const Band reportFooter(layout.reportFooter());

    const QMarginsF m = layout.margins();
    const double printedWidth = std::max({reportHeader.width(), pageHeader.width(), detail.width(),
                                          pageFooter.width(), reportFooter.width()});
    doc.printedArea = QRectF(m.left(), m.top(), printedWidth,
                             std::max(0.0, doc.paperSize.height() - m.top() - m.bottom()));
    const double left = m.left();
    const double pageTop = m.top();
    const double pageBottom = doc.paperSize.height() - m.bottom();
    const double footerTop = pageBottom - std::max(0.0, pageFooter.height());
    const int rowCount = rows ? rows->recordCount() : 0;
    const int lastRow = rowCount - 1;
    constexpr double kSlack = 0.01; // fractional twips that add up

    double y = pageTop;
    int bandsOnPage = 0;
    // Room for a page's operations, so that a page's list is not moved as
    // it grows: every band once and a page full of detail rows.
    const int rowsPerPage = detail.height() > 0 ? int((pageBottom - pageTop) / detail.height()) + 1 : 1;
    const int opsPerPage = reportHeader.size() + pageHeader.size() + pageFooter.size() + reportFooter.size() +
                           detail.size() * std::min(rowsPerPage, std::max(1, rowCount));
    auto startPage = [&](int nextRow) {
        doc.pages.push_back(Page{});
        doc.pages.back().ops.reserve(opsPerPage);
        y = pageTop;
        bandsOnPage = 0;
        if (doc.pages.size() == 1) {
            reportHeader.place(doc.pages.back(), left, y, rows, rowCount > 0 ? 0 : -1);
            y += std::max(0.0, reportHeader.height());
        }
        pageHeader.place(doc.pages.back(), left, y, rows, nextRow < rowCount ? nextRow : -1);
        y += std::max(0.0, pageHeader.height());
    };
    auto finishPage = [&](int lastRowOnPage) {
        pageFooter.place(doc.pages.back(), left, footerTop, rows, lastRowOnPage);
    };

    startPage(0);
    const double detailHeight = std::max(0.0, detail.height());
    for (int r = 0; r < rowCount; ++r) {
        // A band that cannot fit even on an empty page is placed anyway, so
        // that the report always ends.
        if (y + detailHeight > footerTop + kSlack && bandsOnPage > 0) {
            finishPage(r - 1);
            startPage(r);
        }
        detail.place(doc.pages.back(), left, y, rows, r);
        y += detailHeight;
        ++bandsOnPage;
    }
    const double footerHeight = std::max(0.0, reportFooter.height());
    const double freshPageTop = pageTop + std::max(0.0, pageHeader.height());
    if (footerHeight > 0 && y + footerHeight > footerTop + kSlack && y > freshPageTop + kSlack) {
        finishPage(lastRow);
        startPage(rowCount);
    }
    reportFooter.place(doc.pages.back(), left, y, rows, lastRow);
    finishPage(lastRow);
    return doc;
}

} // namespace velmora::report
