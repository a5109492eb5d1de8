#pragma once
// Rows for the report tests: a class list of Arabic names with serials and
// record numbers, as the class roster gives them.
#include "platform/db/Recordset.h"

#include <QStringList>
#include <memory>

namespace velmora::test {

inline QString studentName(int i) {
    static const QStringList first = {"محمد", "عبدالله", "فهد", "خالد", "سعود", "تركي", "ناصر",
                                      "عبدالرحمن", "يوسف", "إبراهيم", "سلطان", "ماجد"};
    static const QStringList father = {"أحمد", "سليمان", "عبدالعزيز", "حمد", "صالح", "علي", "منصور"};
    static const QStringList family = {"القحطاني", "الشمري", "العتيبي", "الدوسري", "الحربي",
                                       "الزهراني", "الغامدي", "المطيري", "السبيعي"};
    return first[i % first.size()] + " " + father[(i / 3) % father.size()] + " " +
           family[(i / 2) % family.size()];
}

// d0 serial ("01", ...), d1 name, d2 "0", d3 record number.
inline std::shared_ptr<db::RowSet> classRows(int count) {
    auto rows = std::make_shared<db::RowSet>();
    for (const char* f : {"d0", "d1", "d2", "d3"}) rows->appendField(QString::fromLatin1(f));
    rows->open();
    for (int i = 0; i < count; ++i)
        rows->appendRow({QString::number(i + 1).rightJustified(2, '0'), studentName(i), "0",
                         QString::number(1100000000LL + i * 7919)});
    return rows;
}

} // namespace velmora::test
