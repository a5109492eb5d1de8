#pragma once
// The reading itself, format by format: what the program's reader runs, and
// what the fuzz targets and the import bench run in their own process. The
// program does not link this library; it starts the reader (Reader.h).
#include "platform/workbook/Records.h"

#include <QByteArray>

namespace velmora::workbook::detail {

// Read the workbook open on fd (owned by the reading) and write its sheets,
// texts and cells; return the status for the end record.
qint32 readXls(int fd, RecordWriter& out, const ReaderLimits& limits);
qint32 readXlsx(int fd, RecordWriter& out, const ReaderLimits& limits);

// FreeXL opens a workbook by name alone: the name of the descriptor
// ("/proc/self/fd/N"). In the reader, whose filter lets it open no file,
// opening that name hands FreeXL the descriptor itself (Reader.cpp);
// elsewhere the name opens the same file anew.
QByteArray descriptorPath(int fd);
// Whether opening descriptorPath(fd) handed over the descriptor itself.
bool descriptorTaken(int fd);

} // namespace velmora::workbook::detail
