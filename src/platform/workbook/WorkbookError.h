#pragma once
// The one error type of the workbook stand-in: a workbook that cannot be
// found, is not a workbook, is damaged, lacks a sheet or cannot be written. Its message is an
// Arabic sentence that can be shown to the user as it is.
#include "platform/WriteFailure.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace velmora::workbook {

class WorkbookError : public std::exception, public SystemCause {
public:
    enum class Kind {
        NotFound,     // no file at the path
        NotAFile,     // the path names a folder
        Unreadable,   // the file exists but cannot be opened for reading
        NotAWorkbook, // neither an Excel 97-2003 (.xls) nor an Excel (.xlsx) workbook
        Damaged,      // a workbook whose contents cannot be read
        Encrypted,    // protected by a password
        TooLarge,     // more than the reader's budget for one workbook: no Noor workbook is that large
        NoSuchSheet,  // the sheet asked for is not in the workbook
        NotOpen,      // no workbook is open, or no sheet is selected
        NoReader,     // the system had no room to start the reading process
        WriteFailed,  // a workbook being written could not be made or saved
        ReaderMissing // the program's reader is missing or cannot run: the program is incomplete
    };

    WorkbookError(Kind kind, QString message);
    // A workbook not written, with the system's error number and, when the
    // library said more, its words.
    WorkbookError(Kind kind, QString message, int systemError, QString systemWords = QString());

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    // The standard sentence for each kind; `detail` names the file or sheet
    // and is isolated from the Arabic words around it (a path as the desktop
    // shows it).
    static WorkbookError make(Kind kind, const QString& detail = QString());
    // WriteFailed: the workbook at `path` not written, and why (the system's
    // error number; `words`, what the library said).
    static WorkbookError notWritten(const QString& path, int systemError, const QString& words = QString());
    // ReaderMissing: the program's reader missing or not working, the
    // program incomplete; where it should be (`program`) and why it does not
    // serve (`reason`, in Arabic) each on a line of its own; for the log the
    // system's error number or its own `words`.
    static WorkbookError readerMissing(const QString& program, const QString& reason, int systemError,
                                       const QString& words = QString());

private:
    Kind kind_;
    QString message_;
    QByteArray utf8_;
};

} // namespace velmora::workbook
