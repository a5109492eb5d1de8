// Routing of a picked date to the register by the request flags.
#include "CalendarFakes.h"

#include "calendar/PickTargets.h"

#include <gtest/gtest.h>

using namespace velmora::calendar;
using velmora::calendar::test::FakeRegister;

namespace {

// One row of flags and the state they must lead to. The first two flags are loaded into the shared
// request flags, the other four into the fake register.
struct Route {
    const char* name;
    bool periodEnd, attendance, editPanel, kind0, kind1, check2;
    // Expected afterwards.
    QList<RegisterField> written;
    bool periodEndAfter, attendanceAfter, check2After, weekPressed, listed, shown;
};

} // namespace

TEST(PickHandBack, RoutesByTheRequestFlags) {
    using F = RegisterField;
    // The period-end flag is tested before attendance, and with neither set nothing is written,
    // whatever the register holds. Attendance is used up only when a period date is filled: the
    // edit list and the plain entry date leave it set for another pick. Check2 turns the period
    // start in Label5 into the period end in Label6 and is then cleared.
    const Route routes[] = {
        {"period end", true, false, false, false, false, false,
         {F::Label13}, false, false, false, false, false, false},
        {"period end wins over attendance", true, true, true, true, false, false,
         {F::Label13}, false, true, false, false, false, false},
        {"edit list", false, true, true, false, false, false,
         {F::Label8}, false, true, false, true, true, true},
        {"entry date, no kind", false, true, false, false, false, false,
         {F::Today, F::DayName, F::Label7}, false, true, false, false, false, true},
        {"absence: period start", false, true, false, true, false, false,
         {F::Today, F::DayName, F::Label7, F::Label5}, false, false, false, false, false, true},
        {"behaviour with Check2: period end", false, true, false, false, true, true,
         {F::Today, F::DayName, F::Label7, F::Label6}, false, false, false, false, false, true},
        {"no flag", false, false, true, true, true, true,
         {}, false, false, true, false, false, false},
    };
    const PickedDay pick{QStringLiteral("1446/04/01"), QStringLiteral("الجمعة")};
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        // A new register for each row, so fields and calls from the row before cannot satisfy this
        // one.
        FakeRegister reg;
        reg.editPanel = r.editPanel;
        reg.kind0 = r.kind0;
        reg.kind1 = r.kind1;
        reg.check2 = r.check2;
        // handBackPick changes these shared flags, so both are loaded again for each row.
        CalendarForPeriodEnd = r.periodEnd;
        CalendarForAttendance = r.attendance;
        bool week = false;
        // The callback stands for the week button. It looks at the call log while it runs, which
        // checks the order and not just that both steps happened.
        handBackPick(pick, &reg, [&] {
            week = true;
            EXPECT_FALSE(reg.calls.contains(QStringLiteral("ComEdit")));   // the list start comes first
        });
        // The full key list is compared, so a field written by mistake fails just like a missing
        // one. Sorting the expected list lets a row name its fields in reading order.
        EXPECT_EQ(reg.fields.keys(), [&] { auto w = r.written; std::sort(w.begin(), w.end()); return w; }());
        // DayName and Label7 take the weekday name; the other fields take the Hijri date.
        for (F f : r.written)
            EXPECT_EQ(reg.fields.value(f), f == F::DayName || f == F::Label7 ? pick.weekdayName : pick.hijriDate);
        EXPECT_EQ(CalendarForPeriodEnd, r.periodEndAfter);
        EXPECT_EQ(CalendarForAttendance, r.attendanceAfter);
        EXPECT_EQ(reg.check2, r.check2After);
        EXPECT_EQ(week, r.weekPressed);
        EXPECT_EQ(reg.calls.contains(QStringLiteral("ComEdit")), r.listed);
        EXPECT_EQ(reg.visible, r.shown);
        // The register is enabled whenever something was written, even for a period end, where it
        // is not shown.
        EXPECT_EQ(reg.enabled, !r.written.isEmpty());
    }
    CalendarForPeriodEnd = CalendarForAttendance = false;
    // No register: nothing happens, the flags stay.
    CalendarForPeriodEnd = true;
    handBackPick(pick, nullptr, {});
    EXPECT_TRUE(CalendarForPeriodEnd);
}

// The step back uses real month lengths: day 7 less seven is the last day of the month before,
// here the 30th, and 3 Muharram 1446 less seven crosses the year to 26/12/1445. When no earlier
// date can be worked out, the text comes back unchanged.
TEST(PickHandBack, WeekStartIsSevenDaysBeforeTheListEnd) {
    EXPECT_EQ(weekStartText(QStringLiteral("1446/05/07")), QStringLiteral("1446/04/30"));
    EXPECT_EQ(weekStartText(QStringLiteral("1446/01/03")), QStringLiteral("1445/12/26"));
    EXPECT_EQ(weekStartText(QStringLiteral("1300/01/03")), QStringLiteral("1300/01/03"));   // before the table
    EXPECT_EQ(weekStartText(QStringLiteral("-")), QStringLiteral("-"));
}
