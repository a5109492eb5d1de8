#include "ReportError.h"

namespace velmora::report {

ReportError::ReportError(ReportErrorKind kind, QString message)
    : kind_(kind), message_(std::move(message)), utf8_(message_.toStdString()) {}

} // namespace velmora::report
