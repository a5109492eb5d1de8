#include "data/SchoolHeader.h"

namespace velmora::data {

namespace {
std::shared_ptr<const QImage>& logoSlot() {
    static std::shared_ptr<const QImage> logo;
    return logo;
}
} // namespace

std::shared_ptr<const QImage> minLogo() {
    std::shared_ptr<const QImage>& logo = logoSlot();
    if (!logo) logo = std::make_shared<const QImage>(QStringLiteral(":/layouts/images/logo.png"));
    return logo;
}

void setMinLogo(std::shared_ptr<const QImage> picture) { logoSlot() = std::move(picture); }

} // namespace velmora::data
