#pragma once
// The program's clock: today's date and the time now. Tests fix it.
#include <QDateTime>
#include <functional>

namespace velmora::calendar {

QDateTime currentDateTime();
QDate currentDate();

// Replaces the clock (an empty function restores the system clock).
void setClock(std::function<QDateTime()> clock);

} // namespace velmora::calendar
