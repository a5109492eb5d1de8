#include "PickTargets.h"

#include "HijriDates.h"

namespace velmora::calendar {

seams::Seam<bool> CalendarForAttendance("calendar: pick for the register's attendance", false, seams::Kind::State);
seams::Seam<bool> CalendarForPeriodEnd("calendar: pick for the period's end", false, seams::Kind::State);

void handBackPick(const PickedDay& pick, RegisterPickTarget* target,
                  const std::function<void()>& pressWeek) {
    if (!target) return;
    if (CalendarForPeriodEnd) {
        target->setFieldText(RegisterField::Label13, pick.hijriDate);
        target->enableRegister();
        target->focusRegister();
        CalendarForPeriodEnd = false;
        target->pickHandedBack();
        return;
    }
    if (!CalendarForAttendance) return;

    target->showRegister();
    if (target->isEditPanelVisible()) {
        target->setFieldText(RegisterField::Label8, pick.hijriDate);
        target->enableRegister();
        target->focusRegister();
        if (pressWeek) pressWeek();
        target->ComEdit_Click();
        target->pickHandedBack();
        return;
    }
    target->setFieldText(RegisterField::Today, pick.hijriDate);
    target->setFieldText(RegisterField::DayName, pick.weekdayName);
    target->enableRegister();
    target->focusRegister();
    target->setFieldText(RegisterField::Label7, pick.weekdayName);
    if (target->isKindSelected(0) || target->isKindSelected(1)) {
        if (!target->isCheck2Ticked()) {
            target->setFieldText(RegisterField::Label5, pick.hijriDate);
        } else {
            target->setFieldText(RegisterField::Label6, pick.hijriDate);
            target->setCheck2Ticked(false);
        }
        target->enableRegister();
        target->focusRegister();
        CalendarForAttendance = false;
    }
    target->pickHandedBack();
}

QString weekStartText(const QString& listEnd) {
    bool okY = false, okM = false, okD = false;
    const int y = listEnd.left(4).toInt(&okY);
    const int m = listEnd.mid(5, 2).toInt(&okM);
    const int d = listEnd.mid(8, 2).toInt(&okD);
    if (!okY || !okM || !okD || !IsValidHijriDate(d, m, y)) return listEnd;
    const std::optional<qint32> s = HijriToSerial(d, m, y);
    const QDate g = serialToDate(*s - 7);
    const std::optional<QString> h = GregorianToHijri(g.day(), g.month(), g.year());
    if (!h) return listEnd;
    return hijriDateText(h->right(4).toInt(), h->mid(3, 2).toInt(), h->left(2).toInt());
}

} // namespace velmora::calendar
