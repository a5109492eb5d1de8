#pragma once
// What the benches' floors share: a school's students, every four-part name
// distinct as in a real school, and texts drawn as a plain Qt program does
// best, each laid out once in a QTextLayout that keeps its glyphs and drawn
// from it wherever it recurs.
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>

namespace velmora::bench {

// The n-th student's name (n below 2,800 gives distinct names).
inline QString studentName(int n) {
    static const QStringList first = {"محمد", "عبدالله", "فهد", "خالد", "سعود", "تركي", "ناصر",
                                      "عبدالرحمن", "يوسف", "إبراهيم", "سلطان", "ماجد", "بندر", "نايف",
                                      "فيصل", "عمر", "حمد", "مشعل", "راكان", "زياد"};
    static const QStringList father = {"عبدالعزيز", "سعد", "علي", "حسن", "صالح", "منصور", "عادل",
                                       "ناصر", "سليمان", "عثمان", "أحمد", "مبارك", "هاشم", "طلال",
                                       "جابر", "وليد", "ياسر", "سامي", "حمود", "عايض"};
    static const QStringList grand = {"محمد", "عبدالرحمن", "إبراهيم", "عبدالله", "سلمان", "مساعد", "ثامر"};
    static const QStringList family = {"القحطاني", "الشمري", "العتيبي", "الدوسري", "الحربي",
                                       "الزهراني", "الغامدي", "المطيري", "السبيعي"};
    return first[n % 20] + " " + father[(n / 20) % 20] + " " + grand[(n / 400) % 7] + " " + family[n % 9];
}

// Texts laid out once, with their glyphs, and drawn again from the layout:
// kept for the whole run, without bound (the best case).
class KeptTexts {
public:
    // Draws `text` in `rect` (twips or any unit the painter is in) with the
    // horizontal alignment of `flags` (and its vertical centring when asked),
    // wrapping when `wrap`.
    void draw(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, int fontKey, int flags,
              bool rightToLeft, bool wrap) {
        const Key key{text, fontKey, rect.width(), flags, rightToLeft};
        auto it = kept_.find(key);
        if (it == kept_.end()) {
            auto layout = std::make_shared<QTextLayout>(text, font);
            layout->setCacheEnabled(true);
            QTextOption option(Qt::Alignment(flags & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
            option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
            layout->setTextOption(option);
            layout->beginLayout();
            double y = 0;
            for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
                line.setLineWidth(rect.width());
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            layout->endLayout();
            it = kept_.insert(key, {layout, y});
        }
        const double top = (flags & Qt::AlignVCenter) ? rect.top() + (rect.height() - it->height) / 2 : rect.top();
        it->layout->draw(&p, QPointF(rect.left(), top));
    }

private:
    struct Key {
        QString text;
        int font;
        double width;
        int flags;
        bool rightToLeft;
        bool operator==(const Key& o) const {
            return font == o.font && width == o.width && flags == o.flags && rightToLeft == o.rightToLeft &&
                   text == o.text;
        }
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font, k.width, k.flags); }
    };
    struct Laid {
        std::shared_ptr<QTextLayout> layout;
        double height = 0;
    };
    QHash<Key, Laid> kept_;
};

} // namespace velmora::bench
