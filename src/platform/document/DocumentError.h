#pragma once
// The error of the document stand-in: a document that cannot be written.
// Its message is an Arabic sentence that can be shown to the user as it is.
#include "platform/WriteFailure.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace velmora::document {

class DocumentError : public std::exception, public SystemCause {
public:
    explicit DocumentError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    // With the system's error number and what the zip library said.
    DocumentError(QString message, int systemError, QString systemWords = QString())
        : SystemCause(systemError, std::move(systemWords)), message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

} // namespace velmora::document
