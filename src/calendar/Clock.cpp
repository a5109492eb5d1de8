#include "Clock.h"

namespace velmora::calendar {

namespace {
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c;
    return c;
}
} // namespace

QDateTime currentDateTime() { return clock() ? clock()() : QDateTime::currentDateTime(); }
QDate currentDate() { return currentDateTime().date(); }
void setClock(std::function<QDateTime()> c) { clock() = std::move(c); }

} // namespace velmora::calendar
