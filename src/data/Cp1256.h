#pragma once
// Windows-1256 (Arabic) text, the encoding of the program's small text files
// (SchoolInfo.ini, ClassifiStudents.ini, dates.ini). A character the code
// page lacks is written as "?"; should the converter be missing, Latin-1
// stands in so that nothing is lost silently in plain ASCII files.
#include <QByteArray>
#include <QString>

namespace velmora::data {

QString fromCp1256(const QByteArray& bytes);
QByteArray toCp1256(const QString& text);

} // namespace velmora::data
