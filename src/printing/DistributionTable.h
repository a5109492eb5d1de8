#pragma once
// The marks-distribution table (layout aa_custum_report_h): every course of
// one scheme kind with the maxima of its eleven components under the kind's
// component titles, landscape, independent of the chosen class.
#include "ReportHeader.h"

#include <QString>

namespace velmora::printing {

inline const QString DistributionLayout = QStringLiteral("aa_custum_report_h");

// The fixed texts of its header block.
namespace DistributionHeader {
inline const QString YearLine = QStringLiteral("يعتمد البرامج على توزيع الدرجات");
inline const QString ClassLine = QStringLiteral("حسب دليل التعليم الثانوي");
inline const QString TeacherLine = QStringLiteral("نظام المقررات الإصدار الأول");
inline const QString SubjectLine = QStringLiteral("الصفحات 31-32");
} // namespace DistributionHeader

inline constexpr int DistributionColumns = 11;
inline constexpr int DistributionHeadingGroups = 20;
inline constexpr double DistributionColumnArea = 11414;

// Lays the table of `kind` ("1" to "7") out and binds its courses, then
// previews it ("show") or prints it (anything else). The titles and the
// courses are read first: when the schemes cannot be read, the kind has no
// titles or no course, one Arabic message says so and nothing is laid out or
// shown. Returns true when the table was produced.
bool prepareDistributionTable(const QString& kind, const QString& showOrPrint);

// The same without the output, for tests and measurements; returns false
// after its message.
bool layOutDistributionTable(const QString& kind);

} // namespace velmora::printing
