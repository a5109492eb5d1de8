#include "platform/Seams.h"
#include "data/SchoolHeader.h"

namespace velmora::data {

namespace {
std::shared_ptr<const QImage>& logoSlot() {
    static seams::Seam<std::shared_ptr<const QImage>> slot("data: report logo", nullptr, seams::Kind::Slot);
    return slot.get();
}
} // namespace

std::shared_ptr<const QImage> minLogo() {
    std::shared_ptr<const QImage>& logo = logoSlot();
    if (!logo) logo = std::make_shared<const QImage>(QStringLiteral(":/layouts/images/logo.png"));
    return logo;
}

void setMinLogo(std::shared_ptr<const QImage> picture) { logoSlot() = std::move(picture); }

} // namespace velmora::data
