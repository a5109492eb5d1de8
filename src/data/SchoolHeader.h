#pragma once
// What the header of every school report shows besides the school's own
// fields: the kingdom and ministry lines and the school logo. The class
// lists, the marks sheets and the register's summaries all print them.
#include <QImage>
#include <QString>
#include <memory>

namespace velmora::data {

inline const QString KingdomLine = QStringLiteral("المملكة العربية السعودية");
inline const QString MinistryLine = QStringLiteral("وزارة التعليم");

// The picture every report puts into its logo element, shared by reference.
// Until the main window hands in its own (its MinLogo), the program's logo
// of the stored layouts is used.
std::shared_ptr<const QImage> minLogo();
void setMinLogo(std::shared_ptr<const QImage> picture);

} // namespace velmora::data
