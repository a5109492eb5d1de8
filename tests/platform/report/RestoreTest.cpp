// Putting a long-lived layout back from its stored copy: each part a command
// may have changed comes back on its own, the others stay as the command
// left them, and the stored copy never takes the live layout's changes.
#include "platform/report/Layout.h"

#include <gtest/gtest.h>

using namespace velmora::report;

namespace {

// The first element of a kind in a section of the stored copy.
QString firstOf(const ReportLayout& l, const QString& section, ElementKind kind) {
    const Section& s = l.Sections(section);
    for (int i = 0; i < s.count(); ++i)
        if (s.at(i).kind() == kind) return s.at(i).name();
    return {};
}

// Changes every part a restore knows on the element.
void scribble(Element& e) {
    if (e.kind() == ElementKind::Label) e.setCaption(QStringLiteral("تغيير"));
    if (e.isText()) e.setAlignment(e.Alignment() == AlignCenterCode ? AlignLeftCode : AlignCenterCode);
    e.setVisible(!e.Visible());
    if (e.kind() == ElementKind::Field) e.setDataField(QStringLiteral("d99"));
    if (e.kind() != ElementKind::Line) e.setBackColor(Qt::red);
    e.setLeft(e.Left() + 7);
    e.setWidth(e.Width() + 11);
}

struct Parts {
    QString caption, dataField, colour;
    int alignment;
    bool visible;
    QRectF rect;
    bool operator==(const Parts& o) const {
        return caption == o.caption && dataField == o.dataField && colour == o.colour && alignment == o.alignment &&
               visible == o.visible && rect == o.rect;
    }
};
Parts partsOf(const Element& e) {
    return {e.Caption(), e.DataField(), e.BackColor().isValid() ? e.BackColor().name() : QString(), e.Alignment(),
            e.Visible(), e.rect()};
}

} // namespace

TEST(Restore, EachPartComesBackAloneOnTheNamedElements) {
    const QString sec = QStringLiteral("Section1");
    const ReportLayout& stored = storedLayout(QStringLiteral("Quran1"));
    const QString label = firstOf(stored, QStringLiteral("Section2"), ElementKind::Label);
    const QString field = firstOf(stored, sec, ElementKind::Field);
    ASSERT_FALSE(label.isEmpty());
    ASSERT_FALSE(field.isEmpty());
    struct Case {
        RestoreParts parts;
        bool (*same)(const Parts& a, const Parts& b);
    };
    const Case cases[] = {
        {RestoreCaption, [](const Parts& a, const Parts& b) { return a.caption == b.caption; }},
        {RestoreAlignment, [](const Parts& a, const Parts& b) { return a.alignment == b.alignment; }},
        {RestoreVisible, [](const Parts& a, const Parts& b) { return a.visible == b.visible; }},
        {RestoreDataField, [](const Parts& a, const Parts& b) { return a.dataField == b.dataField; }},
        {RestoreBackColor, [](const Parts& a, const Parts& b) { return a.colour == b.colour; }},
        {RestoreGeometry, [](const Parts& a, const Parts& b) { return a.rect == b.rect; }},
    };
    for (const auto& [section, name] : {std::pair{QStringLiteral("Section2"), label}, std::pair{sec, field}}) {
        for (const Case& c : cases) {
            resetLayouts();
            ReportLayout& live = layout(QStringLiteral("Quran1"));
            Element& e = live.control(section, name);
            const Parts before = partsOf(e);
            scribble(e);
            const Parts changed = partsOf(e);
            restoreElements(live, section, {name}, c.parts);
            const Parts after = partsOf(e);
            EXPECT_TRUE(c.same(after, before)) << name.toStdString() << " part " << c.parts;
            // Only that part: the rest stays as the command left it.
            Parts expected = changed;
            if (c.parts == RestoreCaption) expected.caption = before.caption;
            if (c.parts == RestoreAlignment) expected.alignment = before.alignment;
            if (c.parts == RestoreVisible) expected.visible = before.visible;
            if (c.parts == RestoreDataField) expected.dataField = before.dataField;
            if (c.parts == RestoreBackColor) expected.colour = before.colour;
            if (c.parts == RestoreGeometry) expected.rect = before.rect;
            EXPECT_TRUE(after == expected) << name.toStdString() << " part " << c.parts;
            // The stored copy did not take the change.
            EXPECT_TRUE(partsOf(stored.control(section, name)) == before);
        }
    }
    EXPECT_THROW(restoreElements(layout(QStringLiteral("Quran1")), sec, {QStringLiteral("NoSuchElement")}, RestoreCaption),
                 ReportError);
}

TEST(Restore, SectionsComeBackWithHeightsOrientationAndWidth) {
    resetLayouts();
    ReportLayout& live = layout(QStringLiteral("Quran1"));
    const ReportLayout& stored = storedLayout(QStringLiteral("Quran1"));
    const int orientation = live.Orientation();
    const double width = live.Width();
    const double header = live.Sections(QStringLiteral("Section4")).Height();
    const QString label = firstOf(stored, QStringLiteral("Section2"), ElementKind::Label);
    const QString caption = live.control(QStringLiteral("Section2"), label).Caption();
    live.setOrientation(orientation == PortraitCode ? LandscapeCode : PortraitCode);
    live.setWidth(width + 500);
    live.Sections(QStringLiteral("Section4")).setHeight(header + 300);
    live.control(QStringLiteral("Section2"), label).setCaption(QStringLiteral("تغيير"));
    live.control(QStringLiteral("Section2"), label).setLeft(1);

    restoreSections(live, RestoreCaption);
    EXPECT_EQ(live.Orientation(), orientation);
    EXPECT_EQ(live.Width(), width);
    EXPECT_EQ(live.Sections(QStringLiteral("Section4")).Height(), header);
    EXPECT_EQ(live.control(QStringLiteral("Section2"), label).Caption(), caption);
    // Geometry was not asked for.
    EXPECT_EQ(live.control(QStringLiteral("Section2"), label).Left(), 1);
}
