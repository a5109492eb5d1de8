// The window checks themselves (support/Pictures.h): small windows made by
// hand, each once as it should be (no fault) and once with one fault a
// person would see, which the check must name.
#include "platform/ui/PaintedText.h"
#include "support/Pictures.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace velmora;

namespace {

// The faults checkWindow reports, one line each (their first lines).
QStringList faults(QWidget* window, const test::Shows& shows) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                             &results);
        test::checkWindow(window, QStringLiteral("self-check"), shows);
    }
    QStringList found;
    for (int i = 0; i < results.size(); ++i) found << QString::fromStdString(results.GetTestPartResult(i).message());
    return found;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& at, double points = 11) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font = l->font();
    font.setPointSizeF(points);
    l->setFont(font);
    l->setGeometry(at);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& at) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    return b;
}

// A picture with a caption in its lower half, shown by a label at (20, 20).
QLabel* captioned(QWidget* parent, bool drawn) {
    QPixmap pm(200, 80);
    pm.fill(Qt::white);
    QList<ui::PaintedText> captions;
    QFont font;
    font.setPointSize(12);
    const ui::PaintedText caption{QStringLiteral("استيراد الأسماء"), QRectF(0, 40, 200, 40), Qt::AlignCenter, font,
                                  QColor(0x14, 0x4D, 0x36)};
    {
        QPainter p(&pm);
        p.fillRect(QRect(80, 5, 40, 30), QColor(0x1D, 0x6F, 0x42));
        if (drawn) ui::drawCaption(p, caption, &captions);
        else captions << ui::PaintedText{caption.text, caption.rect, caption.flags, caption.font, caption.color,
                                         caption.direction, QRectF(0, 0, 200, 80)};
    }
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("Picture"));
    ui::setCaptionedPixmap(l, pm, captions);
    l->setGeometry(20, 20, 200, 80);
    return l;
}

// A window's own painting: a title strip with its title, and a month's
// name with its number beside it, each kept as a caption. Faulty, the title
// is painted in the strip's colour, or the number over the name.
class PaintedPanel : public QWidget {
public:
    PaintedPanel(QWidget* parent, bool titleFault, bool numberFault)
        : QWidget(parent), titleFault_(titleFault), numberFault_(numberFault) {
        setObjectName(QStringLiteral("Panel"));
        setGeometry(20, 20, 240, 80);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor strip(0x2F, 0x5E, 0x93);
        p.fillRect(0, 0, width(), 30, strip);
        p.fillRect(0, 30, width(), height() - 30, Qt::white);
        QFont font;
        font.setPointSize(11);
        font.setBold(true);
        const int right = int(Qt::AlignAbsolute) | Qt::AlignRight | Qt::AlignVCenter;
        QList<ui::PaintedText> captions;
        ui::drawCaption(p, {QStringLiteral("التقويم"), QRectF(0, 0, width() - 10, 30), right, font,
                            titleFault_ ? strip : QColor(Qt::white)},
                        &captions);
        font.setBold(false);
        ui::drawCaption(p, {QStringLiteral("رمضان"), QRectF(60, 40, 140, 30), right, font, Qt::black}, &captions);
        ui::drawCaption(p, {QStringLiteral("9"), QRectF(numberFault_ ? 150 : 205, 40, 30, 30), right, font, Qt::black},
                        &captions);
        ui::keepCaptions(this, captions);
    }

private:
    bool titleFault_, numberFault_;
};

struct Case {
    const char* blindSpot;
    // Builds the window's controls, with the fault or without it.
    std::function<void(QWidget*, bool)> build;
    test::Shows shows;
    const char* fault; // what the check says of it
};

const Case Cases[] = {
    {"a text held by a control that shows more than it",
     [](QWidget* w, bool fault) { label(w, "Section", fault ? QStringLiteral("الشعبة 101") : QStringLiteral("الشعبة"), {20, 20, 200, 30}); },
     {{}, {{"Section", QStringLiteral("الشعبة")}}},
     "Section shows \"الشعبة 101\""},
    {"a text cut by its label's size (a large font in a small label)",
     [](QWidget* w, bool fault) { label(w, "Section", QStringLiteral("الشعبة"), {20, 20, 120, 30}, fault ? 40 : 11); },
     {{"Section"}, {{"Section", QStringLiteral("الشعبة")}}},
     "reach beyond its room"},
    {"a control partly covered by a sibling",
     [](QWidget* w, bool fault) {
         button(w, "Start", QStringLiteral("ابدأ"), {20, 20, 100, 30});
         button(w, "Stop", QStringLiteral("إيقاف"), {fault ? 100 : 140, 20, 100, 30});
     },
     {{"Start", "Stop"}, {{"Start", QStringLiteral("ابدأ")}, {"Stop", QStringLiteral("إيقاف")}}},
     "Start is not drawn: not all of it seen: covered by Stop"},
    {"a control partly outside its parent",
     [](QWidget* w, bool fault) {
         auto* panel = new QFrame(w);
         panel->setObjectName(QStringLiteral("Panel"));
         panel->setFrameShape(QFrame::Box);
         panel->setGeometry(20, 20, 200, 100);
         button(panel, "Start", QStringLiteral("ابدأ"), {fault ? 150 : 80, 30, 100, 30});
     },
     {{"Panel", "Start"}},
     "Start is not drawn: not all of it seen: cut by its parent Panel"},
    {"a caption in a picture covered by a button",
     [](QWidget* w, bool fault) {
         captioned(w, true);
         button(w, "Start", QStringLiteral("ابدأ"), {90, fault ? 70 : 130, 60, 30});
     },
     {{"Start"}, {}, {}, {}, {}, {{"Picture", QStringLiteral("استيراد الأسماء")}}},
     "covered by Start"},
    {"a caption a picture keeps but does not draw",
     [](QWidget* w, bool fault) { captioned(w, !fault); },
     {{"Picture"}, {}, {}, {}, {}, {{"Picture", QStringLiteral("استيراد الأسماء")}}},
     "its letters are not drawn where it stands"},
    {"a text shown by another control than its own (two buttons' texts swapped)",
     [](QWidget* w, bool fault) {
         button(w, "Start", fault ? QStringLiteral("إيقاف") : QStringLiteral("ابدأ"), {20, 20, 100, 30});
         button(w, "Stop", fault ? QStringLiteral("ابدأ") : QStringLiteral("إيقاف"), {140, 20, 100, 30});
     },
     {{"Start", "Stop"}, {{"Start", QStringLiteral("ابدأ")}, {"Stop", QStringLiteral("إيقاف")}}},
     "Start shows \"إيقاف\""},
    {"a text that hardly stands out from its ground (white on light grey)",
     [](QWidget* w, bool fault) {
         QLabel* l = label(w, "Section", QStringLiteral("الشعبة"), {20, 20, 200, 30});
         QPalette palette = l->palette();
         palette.setColor(QPalette::WindowText, fault ? QColor(Qt::white) : QColor(Qt::black));
         l->setPalette(palette);
     },
     {{"Section"}, {{"Section", QStringLiteral("الشعبة")}}},
     "stand out from what lies around them by 1.1:1"},
    {"a selected row of a list whose text hardly stands out from the selection",
     [](QWidget* w, bool fault) {
         auto* list = new QListWidget(w);
         list->setObjectName(QStringLiteral("Names"));
         list->addItems({QStringLiteral("أحمد علي"), QStringLiteral("بدر سالم")});
         for (int i = 0; i < list->count(); ++i) list->item(i)->setSizeHint(QSize(0, 24));
         list->item(1)->setSelected(true);
         QPalette palette = list->palette();
         if (fault) palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Highlight).lighter(125));
         list->setPalette(palette);
         list->setGeometry(20, 20, 200, 100);
     },
     {{"Names"}, {{"Names", QStringLiteral("أحمد علي")}, {"Names", QStringLiteral("بدر سالم")}}},
     "\"بدر سالم\" of Names is not read on the window\n  its letters stand out from what lies around them by"},
    {"a caption painted in the colour of its own strip",
     [](QWidget* w, bool fault) { new PaintedPanel(w, fault, false); },
     {{"Panel"}, {}, {}, {}, {}, {{"Panel", QStringLiteral("التقويم")}}},
     "stand out from what lies around them by 1.0:1"},
    {"a caption painted over another",
     [](QWidget* w, bool fault) { new PaintedPanel(w, false, fault); },
     {{"Panel"}, {}, {}, {}, {}, {{"Panel", QStringLiteral("رمضان")}}},
     "\"رمضان\" of Panel and \"9\" of Panel are drawn over one another"},
    {"a label's text drawn over another's",
     [](QWidget* w, bool fault) {
         label(w, "Section", QStringLiteral("الشعبة"), {20, 20, 120, 30});
         label(w, "Subject", QStringLiteral("المادة"), {fault ? 40 : 150, 20, 120, 30});
     },
     {{}, {{"Section", QStringLiteral("الشعبة")}, {"Subject", QStringLiteral("المادة")}}},
     "are drawn over one another"},
};

} // namespace

TEST(PictureChecks, EachBlindSpotIsNamedAndTheSoundWindowPasses) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.blindSpot);
        for (const bool fault : {false, true}) {
            auto window = std::make_unique<QWidget>();
            window->setObjectName(QStringLiteral("Window"));
            window->resize(300, 200);
            window->setAutoFillBackground(true);
            c.build(window.get(), fault);
            window->show();
            const QStringList found = faults(window.get(), c.shows);
            if (!fault) {
                EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
                continue;
            }
            ASSERT_FALSE(found.isEmpty());
            EXPECT_TRUE(found.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.fault)))
                << found.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A text or caption named by a test that no longer matches what is shown is
// told with what its control shows instead, and which control shows it.
TEST(PictureChecks, AFaultSaysWhatTheWindowShows) {
    QWidget window;
    window.resize(300, 120);
    label(&window, "Section", QStringLiteral("الشعبة 101"), {20, 20, 200, 30});
    label(&window, "Subject", QStringLiteral("الشعبة"), {20, 60, 200, 30});
    window.show();
    const test::Shows shows = {{}, {{"Section", QStringLiteral("الشعبة")}}};
    EXPECT_NONFATAL_FAILURE(test::checkWindow(&window, QStringLiteral("self-check"), shows),
                            "Section shows \"الشعبة 101\"\n  Subject shows \"الشعبة\"");
}
