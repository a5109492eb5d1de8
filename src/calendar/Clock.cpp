#include "Clock.h"
#include "platform/Seams.h"

namespace velmora::calendar {

namespace {
std::function<QDateTime()>& clock() {
    static seams::Seam<std::function<QDateTime()>> seam("calendar: clock");
    return seam.get();
}
} // namespace

QDateTime currentDateTime() { return clock() ? clock()() : QDateTime::currentDateTime(); }
QDate currentDate() { return currentDateTime().date(); }
void setClock(std::function<QDateTime()> c) { clock() = std::move(c); }

} // namespace velmora::calendar
