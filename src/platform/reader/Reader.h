#pragma once
// velmora-reader: the small program that reads one workbook for the
// program, and can reach nothing else.
//
// The program starts it with posix_spawn (ReaderProcess.cpp) with three
// descriptors: the workbook, opened read-only, as standard input; the pipe
// for its records as standard output; standard error. Before it reads a
// byte it enters its sandbox (Sandbox.h), then says so in its first record,
// reads the workbook whole, sends it, and ends.
#include "platform/workbook/Records.h"

#include <functional>

namespace velmora::workbook::detail {

// The reader's main, after the program's name: the arguments
// readerArguments made. `beforeReading`, if set, runs in the sandbox just
// before the workbook is read (a test's misbehaving reader).
int runReader(int argc, const char* const* argv, const std::function<void(RecordWriter&, quint64 nonce)>& beforeReading);

} // namespace velmora::workbook::detail
