#pragma once
// Errors of the report engine: a layout file that does not describe a sound
// layout, a section or element name that a layout lacks, a value it refuses,
// or output that could not be written.
#include "platform/WriteFailure.h"

#include <QString>
#include <exception>
#include <string>

namespace velmora::report {

enum class ReportErrorKind {
    BadLayout,       // a layout file is missing, unreadable or inconsistent
    MissingSection,  // no section of that name in the layout
    MissingElement,  // no element of that name in the section
    BadValue,        // a property refused the value (orientation 3, a negative width, ...)
    Output           // a PDF or a printer could not be written
};

class ReportError : public std::exception, public SystemCause {
public:
    ReportError(ReportErrorKind kind, QString message);
    // A file not written (Output): with the system's error number, and
    // whether it is the whole print run's file, which no later sheet of the
    // run can go into either.
    ReportError(ReportErrorKind kind, QString message, int systemError, bool wholeRun = false);
    ReportErrorKind kind() const { return kind_; }
    const QString& message() const { return message_; }
    bool wholeRun() const { return wholeRun_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    ReportErrorKind kind_;
    QString message_;
    std::string utf8_;
    bool wholeRun_ = false;
};

} // namespace velmora::report
