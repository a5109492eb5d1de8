#include "ReportError.h"

namespace velmora::report {

ReportError::ReportError(ReportErrorKind kind, QString message)
    : kind_(kind), message_(std::move(message)), utf8_(message_.toStdString()) {}

ReportError::ReportError(ReportErrorKind kind, QString message, int systemError, bool wholeRun)
    : SystemCause(systemError), kind_(kind), message_(std::move(message)), utf8_(message_.toStdString()),
      wholeRun_(wholeRun) {}

} // namespace velmora::report
