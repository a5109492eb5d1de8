#pragma once
// Reading back a workbook or document the program wrote, through LibreOffice
// headless (installed for the tests by scripts/install-deps --test).
#include <QString>
#include <QStringList>

namespace velmora::test {

// The soffice program: $VELMORA_SOFFICE, then soffice or libreoffice on
// PATH, then /usr/lib/libreoffice/program/soffice; empty when none.
QString findSoffice();

// Converts each file to `format` ("csv:...", "txt:Text", "pdf") into `outDir`
// in one LibreOffice run with a private profile (one per test program), so
// it neither touches nor waits for a user's running LibreOffice. Gives up after `timeoutMs`.
// Returns the converted files in the order given (a missing one as "");
// `error` says what went wrong when a file is missing.
QStringList convertWithLibreOffice(const QStringList& files, const QString& format, const QString& outDir,
                                   QString* error = nullptr, int timeoutMs = 120000);

} // namespace velmora::test
