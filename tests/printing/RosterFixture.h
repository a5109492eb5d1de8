#pragma once
// A small MyDatabase.mdb for the roster tests, made in a fresh program folder.
#include "support/TestSupport.h"

#include "data/DataRoot.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// Sections whose texts contain one another, a subject whose text contains
// another's, a section with an apostrophe, teachers of 10 and 11 characters,
// a subject without a teacher row, and two track classes.
inline const QString Section1 = QStringLiteral("الشعبة 1");
inline const QString Section12 = QStringLiteral("الشعبة 12");
inline const QString Quoted = QStringLiteral("الشعبة 3 'ب'");
inline const QString Maths = QStringLiteral("رياضيات 1-1");
inline const QString MathsLonger = QStringLiteral("رياضيات 1-1 مسار");
inline const QString Physics = QStringLiteral("فيزياء 1");
inline const QString Chemistry = QStringLiteral("كيمياء 1");
inline const QString Teacher11 = QStringLiteral("أ. محمد علي");   // 11 characters
inline const QString Teacher10 = QStringLiteral("أ. محمد عل");    // 10 characters
inline const QString Track1 = QStringLiteral("الأول الثانوي مسار 1");
inline const QString Track12 = QStringLiteral("الأول الثانوي مسار 12");

class RosterDatabase {
public:
    RosterDatabase() {
        if (!data::DataRoot::ensureCreated()) ADD_FAILURE() << "no database folder";
        conn.Open(data::connectionText());
        auto t1 = [&](const QString& d0, const QString& d1, const char* d2, const QString& d3,
                      const QString& d6, const QString& d7) {
            conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES (?, ?, ?, ?, '0', '', ?, ?)",
                         {d0, d1, QString::fromLatin1(d2), d3, d6, d7});
        };
        // Section 1, maths: three students out of record order, the teacher last.
        t1("1", "طالب ج", "0", "1100000030", Maths, Section1);
        t1("2", "طالب أ", "0", "1100000010", Maths, Section1);
        t1("3", "طالب ب", "0", "1100000020", Maths, Section1);
        t1("0", Teacher11, "1", "0", Maths, Section1);
        // The same students in a subject whose text contains "رياضيات 1-1".
        t1("1", "طالب ج", "0", "1100000030", MathsLonger, Section1);
        t1("0", "أ. معلم المسار الآخر", "1", "0", MathsLonger, Section1);
        // Section 12 with the same subject.
        t1("1", "طالب من الشعبة 12", "0", "1100000005", Maths, Section12);
        t1("0", "أ. معلم الشعبة الأخرى", "1", "0", Maths, Section12);
        // Physics: a teacher of 10 characters; chemistry: no teacher row.
        t1("1", "طالب أ", "0", "1100000010", Physics, Section1);
        t1("0", Teacher10, "1", "0", Physics, Section1);
        t1("1", "طالب أ", "0", "1100000010", Chemistry, Section1);
        t1("2", "طالب د", "0", "1100000040", Chemistry, Section1);
        // A section with an apostrophe.
        t1("1", "طالب هـ", "0", "1100000050", Maths, Quoted);
        t1("0", "أ. عبدالله الزهراني", "1", "0", Maths, Quoted);
        auto masarat = [&](const QString& d0, const QString& d1, const QString& d3, const QString& d7) {
            conn.Execute("INSERT INTO masarat (d0, d1, d3, d7) VALUES (?, ?, ?, ?)", {d0, d1, d3, d7});
        };
        masarat("02", "طالب مسار ب", "1200000002", Track1);
        masarat("01", "طالب مسار أ", "1200000001", Track1);
        masarat("03", "طالب مسار ج", "1200000003", Track1);
        masarat("01", "طالب من المسار 12", "1200000012", Track12);
    }

    ScopedHome home;
    db::Connection conn;
};

} // namespace velmora::test
