#include "MadeUpClass.h"

#include "platform/report/Layout.h"

#include <QSet>
#include <QStringList>
#include <QVector>

namespace velmora::tools {

QString studentName(int i) {
    // The widest names a list prints: four long parts, the grandfather's
    // and the family's with their particles.
    static const QStringList longest = {
        QStringLiteral("عبدالرحمن عبدالعزيز عبدالمحسن الشمراني"),
        QStringLiteral("عبدالمجيد عبدالرحمن عبدالله آل عبداللطيف"),
        QStringLiteral("عبدالإله عبدالمحسن عبدالكريم الدوسري"),
    };
    if (i % 7 == 6) return longest[(i / 7) % longest.size()];
    static const QStringList first = {"محمد", "عبدالله", "فهد", "خالد", "عبدالرحمن", "تركي", "ناصر",
                                      "يوسف", "إبراهيم", "سلطان", "عبدالعزيز", "ماجد", "سعود"};
    static const QStringList father = {"أحمد", "سليمان", "عبدالعزيز", "حمد", "صالح", "علي", "عبدالمحسن"};
    static const QStringList grand = {"", "بن عبدالله", "", "بن محمد", "", "", "بن سعد"};
    static const QStringList family = {"القحطاني", "الشمري", "العتيبي", "الدوسري", "الحربي", "الزهراني",
                                       "الغامدي", "المطيري", "السبيعي", "آل الشيخ"};
    QString name = first[i % first.size()] + " " + father[(i / 3) % father.size()];
    const QString g = grand[(i / 2) % grand.size()];
    if (!g.isEmpty()) name += " " + g;
    return name + " " + family[(i / 5) % family.size()];
}

QString recordNumber(int i) { return QString::number(1100000000LL + i); }

std::shared_ptr<db::RowSet> madeUpClass(const report::ReportLayout& layout, int count) {
    QStringList fields = {"d0", "d1", "d2", "d3"};
    QSet<QString> known;
    for (const QString& f : fields) known.insert(f);
    for (const char* s : {"Section1", "Section2", "Section3", "Section4", "Section5"}) {
        const report::Section& section = layout.Sections(QString::fromLatin1(s));
        for (int i = 0; i < section.count(); ++i) {
            const report::Element& e = section.at(i);
            if (e.kind() != report::ElementKind::Field) continue;
            const QString f = e.DataField().toLower();
            if (!known.contains(f)) {
                known.insert(f);
                fields << f;
            }
        }
    }
    auto rows = std::make_shared<db::RowSet>();
    for (const QString& f : fields) rows->appendField(f);
    rows->open();
    for (int i = 0; i < count; ++i) {
        QVector<QVariant> row;
        row << QString::number(i + 1).rightJustified(2, '0') << studentName(i) << QString::number((i * 7) % 21)
            << recordNumber(i);
        for (int f = 4; f < fields.size(); ++f) row << QString::number((i * 3 + f * 5) % 16);
        rows->appendRow(row);
    }
    return rows;
}

void fillHeader(report::ReportLayout& layout) {
    const std::pair<const char*, const char*> texts[] = {
        {"kl1", "المملكة العربية السعودية"},
        {"kl2", "وزارة التعليم"},
        {"kl3", "الإدارة العامة للتعليم بمنطقة الرياض"},
        {"kl4", "ثانوية الملك عبدالعزيز"},
        {"kl5", "1446 - 1447 الفصل الدراسي الأول"},
        {"Class", "الشعبة 1  الأول الثانوي رياضيات 1-1"},
        {"Label1", "أ. عبدالرحمن بن صالح الحربي"},
    };
    for (const auto& [name, text] : texts)
        report::applyIfPresent(layout, QStringLiteral("Section4"), QString::fromLatin1(name),
                               [text = QString::fromUtf8(text)](report::Element& e) {
                                   if (e.kind() == report::ElementKind::Label) e.setCaption(text);
                               });
}

} // namespace velmora::tools
