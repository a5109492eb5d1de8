/*
 * Keeps report layouts as five fixed sections of elements, checks each value set on them, and
 * turns a layout into a paginated snapshot for preview or printing. A process-wide registry holds
 * two copies per layout name, both loaded on first request: a live one that callers change, and a
 * constant one that the restore functions copy from. Callers fetch a live layout, set its data
 * source and elements, then show or print it; whatever was changed stays for the next caller until
 * it is restored or the live layouts are reset. Bad values and missing names are reported by
 * throwing ReportError.
 */
#include "Layout.h"
#include "platform/BidiText.h"
#include "platform/Seams.h"

#include "Document.h"
#include "LayoutLoader.h"
#include "Output.h"
#include "PreviewWindow.h"

#include "platform/db/RowData.h"
#include "platform/log/Log.h"
#include "platform/ui/Guard.h"

#include <QCoreApplication>

#include <cmath>
#include <map>

namespace velmora::report {

namespace {

// The constructor names the sections from this table by index, and restoreSections() looks them up
// through it, so both follow a change made here.
const char* const kSectionNames[5] = {"Section1", "Section2", "Section3", "Section4", "Section5"};

// Gives an element's place for error messages, such as "Section3.Text1".
QString describe(const Element& e) {
    return QStringLiteral("%1.%2").arg(e.section().name(), e.name());
}

} // namespace

QString elementKindName(ElementKind kind) {
    switch (kind) {
    case ElementKind::Label: return QStringLiteral("label");
    case ElementKind::Field: return QStringLiteral("field");
    case ElementKind::Box: return QStringLiteral("box");
    case ElementKind::Line: return QStringLiteral("line");
    case ElementKind::Picture: return QStringLiteral("picture");
    }
    // Reached only by a value outside the enumerators; the result is then a null string.
    return {};
}

QColor shadedColor() { return QColor(0xE0, 0xE0, 0xE0); }

// ---- Element ----

void Element::requireKind(bool ok, const char* property) const {
    if (!ok)
        throw ReportError(ReportErrorKind::BadValue,
                          QStringLiteral("العنصر %1 (%2) لا يقبل الخاصية %3")
                              .arg(isolated(describe(*this)), isolated(elementKindName(kind_)), isolated(QLatin1String(property))));
}

// Refuses NaN and the infinities but lets negative numbers through, since Left and Top may be
// negative; the size setters add their own check.
void Element::requireLength(double twips, const char* property) const {
    if (!std::isfinite(twips))
        throw ReportError(ReportErrorKind::BadValue,
                          QStringLiteral("قيمة غير صالحة للخاصية %1 في العنصر %2")
                              .arg(isolated(QLatin1String(property)), isolated(describe(*this))));
}

void Element::setLeft(double twips) { requireLength(twips, "Left"); left_ = twips; }
void Element::setTop(double twips) { requireLength(twips, "Top"); top_ = twips; }

void Element::setWidth(double twips) {
    requireLength(twips, "Width");
    // A negative size is finite and so passes the line above. Passing NAN here makes
    // requireLength() throw its usual error: -20 ends as BadValue and the old width stays, while 0
    // is accepted.
    if (twips < 0) requireLength(NAN, "Width");
    width_ = twips;
}

void Element::setHeight(double twips) {
    requireLength(twips, "Height");
    if (twips < 0) requireLength(NAN, "Height");
    height_ = twips;
}

void Element::setCaption(const QString& text) {
    requireKind(kind_ == ElementKind::Label, "Caption");
    caption_ = text;
}

void Element::setAlignment(int code) {
    requireKind(isText(), "Alignment");
    // The codes are checked as one unbroken range, from AlignLeftCode up to AlignCenterCode; a
    // code added outside these ends would be refused.
    if (code < AlignLeftCode || code > AlignCenterCode)
        throw ReportError(ReportErrorKind::BadValue,
                          QStringLiteral("رمز محاذاة غير صالح %1 في العنصر %2").arg(code).arg(isolated(describe(*this))));
    alignment_ = code;
}

void Element::setDataField(const QString& field) {
    requireKind(kind_ == ElementKind::Field, "DataField");
    dataField_ = field;
}

void Element::setBackColor(const QColor& color) {
    requireKind(kind_ != ElementKind::Line, "BackColor");
    backColor_ = color;
}

void Element::setPicture(PictureRef picture) {
    requireKind(kind_ == ElementKind::Picture, "Picture");
    picture_ = std::move(picture);
}

// ---- Section ----

void Section::setHeight(double twips) {
    if (!std::isfinite(twips) || twips < 0)
        throw ReportError(ReportErrorKind::BadValue,
                          QStringLiteral("ارتفاع غير صالح للقسم %1").arg(isolated(name_)));
    height_ = twips;
}

// Looks a name up in any case and returns null when there is none. The two indexes are built here
// on demand, which is why a const method changes them.
Element* Section::find(const QString& name) const {
    // A differing element count is the only sign that the indexes are out of date.
    if (indexed_ != elements_.size()) {
        byName_.clear();
        byName_.reserve(qsizetype(elements_.size()));
        // From the last to the first, so that the first of a name stays.
        for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
            byName_.insert((*it)->name().toCaseFolded(), it->get());
        // A spelling leads to the first element of its name in any case.
        bySpelling_.clear();
        bySpelling_.reserve(qsizetype(elements_.size()));
        // With "Text1" followed by "TEXT1", byName_ holds "text1" for the first element, and here
        // both spellings are led to that same first element.
        for (const auto& e : elements_) bySpelling_.insert(e->name(), byName_.value(e->name().toCaseFolded()));
        indexed_ = elements_.size();
    }
    // A name spelt as in the layout is found without folding its case; other spellings fall
    // through to the folded index.
    const auto spelt = bySpelling_.constFind(name);
    if (spelt != bySpelling_.constEnd()) return *spelt;
    return byName_.value(name.toCaseFolded(), nullptr);
}

// The strict form of find(): a missing element throws, so the reference is always to a real
// element.
Element& Section::Controls(const QString& name) const {
    if (Element* e = find(name)) return *e;
    throw ReportError(ReportErrorKind::MissingElement,
                      QStringLiteral("لا يوجد العنصر %1 في القسم %2 من التقرير %3")
                          .arg(isolated(name), isolated(name_), isolated(layout_ ? layout_->name() : QString())));
}

// ---- ReportLayout ----

ReportLayout::ReportLayout() {
    for (int i = 0; i < 5; ++i) {
        sections_[i] = std::make_unique<Section>();
        // The back pointer lets Controls() name the report in its error. It holds this layout's
        // address, so it is good only while the layout stays where it is.
        sections_[i]->layout_ = this;
        sections_[i]->name_ = QLatin1String(kSectionNames[i]);
    }
}

ReportLayout::~ReportLayout() {
    // The layout owns its preview window, so destroying a layout also closes its preview. Deleting
    // null does nothing.
    delete preview_.data();
}

PreviewWindow* ReportLayout::preview() const { return preview_.data(); }

Section& ReportLayout::Sections(const QString& name) const {
    for (const auto& s : sections_)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0) return *s;
    throw ReportError(ReportErrorKind::MissingSection,
                      QStringLiteral("لا يوجد القسم %1 في التقرير %2").arg(isolated(name), isolated(name_)));
}

Element& ReportLayout::control(const QString& section, const QString& element) const {
    return Sections(section).Controls(element);
}

// Searches the sections in order, so a name used in two sections gives the element of the earlier
// one.
Element* ReportLayout::findElement(const QString& name) const {
    for (const auto& s : sections_)
        if (Element* e = s->find(name)) return e;
    return nullptr;
}

// Borrows the rows: the caller must keep them alive while snapshots may still be taken from this
// layout. Rows shared earlier are let go.
void ReportLayout::setDataSource(const db::RowData* rows) {
    ownedSource_.reset();
    dataSource_ = rows;
}

// Shares ownership of the rows, so they live at least until another source is set or the layout
// goes. The plain pointer is what snapshot() reads in both cases.
void ReportLayout::setDataSource(std::shared_ptr<const db::RowData> rows) {
    ownedSource_ = std::move(rows);
    dataSource_ = ownedSource_.get();
}

void ReportLayout::setOrientation(int code) {
    if (code != PortraitCode && code != LandscapeCode)
        throw ReportError(ReportErrorKind::BadValue,
                          QStringLiteral("اتجاه صفحة غير صالح %1 في التقرير %2").arg(code).arg(isolated(name_)));
    orientation_ = code;
}

void ReportLayout::setWidth(double twips) {
    if (!std::isfinite(twips) || twips <= 0)
        throw ReportError(ReportErrorKind::BadValue,
                          QStringLiteral("عرض غير صالح لنافذة التقرير %1").arg(isolated(name_)));
    windowWidth_ = twips;
}

void ReportLayout::setDocumentTitle(const QString& title, const QString& classText) {
    title_ = title;
    classText_ = classText;
}

void ReportLayout::setDocumentClass(const QString& classText) { classText_ = classText; }

// Joins the parts that are not blank: " A " and "B" give "A - B", "A" and a blank class give "A",
// and two blanks give an empty title.
QString ReportLayout::documentTitle() const {
    QStringList parts;
    for (const QString& part : {title_.trimmed(), classText_.trimmed()})
        if (!part.isEmpty()) parts << part;
    return parts.join(QStringLiteral(" - "));
}

// The paginator does not know the title, so it is filled in afterwards; preview and printing both
// come through here and get the same document.
ReportDocument ReportLayout::snapshot() const {
    ReportDocument doc = paginate(*this, dataSource_);
    doc.title = documentTitle();
    return doc;
}

void ReportLayout::Show() {
    // The window is made on the first call and used again while preview_ still points to it. Each
    // call hands it a new snapshot, so later changes to the layout show only after another Show().
    if (!preview_) preview_ = new PreviewWindow;
    preview_->showSnapshot(snapshot(), windowWidth_);
}

PrintOutcome ReportLayout::PrintReport() { return printToDefaultPrinter(snapshot()); }

void ReportLayout::PrintReport(PrintSession& session) { session.print(snapshot()); }

bool applyIfPresent(Section& section, const QString& name, const std::function<void(Element&)>& change) {
    Element* e = section.find(name);
    if (!e) return false;
    change(*e);
    return true;
}

// Only a missing element gives false; a missing section still throws, from Sections().
bool applyIfPresent(ReportLayout& layout, const QString& section, const QString& name,
                    const std::function<void(Element&)>& change) {
    return applyIfPresent(layout.Sections(section), name, change);
}

// ---- long-lived instances ----

namespace {
// By name in lower case; the registry owns the layouts, and through them
// their preview windows. It lives as long as the application object, not as
// long as the process: a preview is a widget, and a widget deleted after the
// QApplication (by a function-local static at exit) crashes. So the registry
// is emptied by a post routine, which ~QCoreApplication runs while widgets
// can still be deleted; returning from main with previews open is clean.
struct Registry {
    // Held by pointer, so a reference handed out by layout() stays good when more layouts are
    // added, until the live ones are cleared.
    std::map<QString, std::unique_ptr<ReportLayout>> live;
    std::map<QString, std::unique_ptr<const ReportLayout>> stored;
};

// Between tests the one reset lets the live layouts go, as resetLayouts()
// does; the stored copies never change.
Registry& registry() {
    static seams::Seam<Registry> r(
        "report: long-lived layouts", seams::Kind::State,
        [](Registry& r) {
            // Moved out first: a layout's destructor must not find itself in the map.
            auto live = std::move(r.live);
            // A moved-from map is valid but its content is unspecified, so it is emptied
            // explicitly. The layouts themselves are destroyed when the local map goes out of
            // scope.
            r.live.clear();
        },
        [](const Registry& r) { return r.live.empty(); });
    return r.get();
}

bool g_postRoutineAdded = false;

void emptyRegistry() {
    // At exit: nothing can be told any more.
    ui::guarded(lcReport(), "letting the layouts go at exit", [] {
        // Cleared so that a later application object in the same process gets the routine added
        // again.
        g_postRoutineAdded = false;
        Registry& r = registry();
        // Moved out first: a layout's destructor must not find itself in the map.
        auto live = std::move(r.live);
        r.live.clear();
        live.clear();
        r.stored.clear();
    }, ui::Tell::Never);
}

Registry& liveRegistry() {
    // Without an application object the registry still works but the routine is not added; the
    // first call made once one exists adds it.
    if (!g_postRoutineAdded && QCoreApplication::instance()) {
        qAddPostRoutine(emptyRegistry);
        g_postRoutineAdded = true;
    }
    return registry();
}
} // namespace

ReportLayout& layout(const QString& name) {
    const QString key = name.toLower();
    auto& map = liveRegistry().live;
    auto it = map.find(key);
    // The load runs before the insertion, so if it throws no entry is left and the next call tries
    // again.
    if (it == map.end()) it = map.emplace(key, LayoutLoader::loadStored(name)).first;
    return *it->second;
}

QStringList storedLayoutNames() { return LayoutLoader::storedNames(); }

// The constant counterpart of layout(), kept under the same lower-case key but in its own map, so
// changes to the live layout never reach it.
const ReportLayout& storedLayout(const QString& name) {
    const QString key = name.toLower();
    auto& map = liveRegistry().stored;
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(key, LayoutLoader::loadStored(name)).first;
    return *it->second;
}

namespace {
// Each part is copied only if the stored element's kind has it, because the setters throw on a
// wrong kind. A live element of the same name must therefore be of a matching kind: a stored
// label's caption put on a live field throws BadValue.
void restoreElement(Element& to, const Element& from, RestoreParts parts) {
    const ElementKind kind = from.kind();
    if (parts & RestoreCaption && kind == ElementKind::Label) to.setCaption(from.Caption());
    if (parts & RestoreAlignment && from.isText()) to.setAlignment(from.Alignment());
    if (parts & RestoreVisible) to.setVisible(from.Visible());
    if (parts & RestoreDataField && kind == ElementKind::Field) to.setDataField(from.DataField());
    if (parts & RestoreBackColor && kind != ElementKind::Line) to.setBackColor(from.BackColor());
    if (parts & RestoreGeometry) {
        to.setLeft(from.Left());
        to.setTop(from.Top());
        to.setWidth(from.Width());
        to.setHeight(from.Height());
    }
}
} // namespace

// A name missing from either copy throws; the names before it in the list have then already been
// restored.
void restoreElements(ReportLayout& layout, const QString& section, const QStringList& names, RestoreParts parts) {
    const Section& from = storedLayout(layout.name()).Sections(section);
    Section& to = layout.Sections(section);
    for (const QString& n : names) restoreElement(to.Controls(n), from.Controls(n), parts);
}

void restoreSections(ReportLayout& layout, RestoreParts parts) {
    const ReportLayout& stored = storedLayout(layout.name());
    for (const char* name : kSectionNames) {
        const Section& from = stored.Sections(QLatin1String(name));
        Section& to = layout.Sections(QLatin1String(name));
        // Height here, and orientation and width below, are restored whatever parts says; parts
        // governs the elements only.
        to.setHeight(from.Height());
        // Goes by the stored elements: one no longer in the live section is skipped, and one found
        // only there is left as it is.
        for (int i = 0; i < from.count(); ++i)
            if (Element* t = to.find(from.at(i).name())) restoreElement(*t, from.at(i), parts);
    }
    layout.setOrientation(stored.Orientation());
    layout.setWidth(stored.Width());
}

// Destroys the live layouts and their previews, so references obtained from layout() must not be
// used afterwards. The next layout() loads afresh; the stored copies stay.
void resetLayouts() { registry().live.clear(); }

} // namespace velmora::report
