#pragma once
// The reader's sandbox, entered before it reads a byte of its workbook.
//
// What a fault in the parsing could do is what the process may still do:
//  - limits: its address space (what it has plus the memory budget), its
//    processor time (the soft limit's SIGXCPU ends it, the hard limit a
//    second later kills it), no core file, no file it may create or grow,
//    no descriptor beyond the three it was started with; a limit it was
//    started with that is lower still is kept;
//  - no capability in any set, root's included, and no new privileges,
//    ever;
//  - a system-call filter (seccomp, through libseccomp) that allows reading
//    and seeking its workbook (descriptor 0, without even asking what it is), writing its records and its
//    errors (1 and 2), taking and giving back memory that cannot be run,
//    the clock, random bytes, and ending. Opening or looking up any file, by
//    name or by descriptor, fails with EACCES, and any device question (is this a terminal?)
//    with ENOTTY; anything else (a socket, another process or program, a
//    signal to another process, a file renamed or removed) ends the
//    process at once with SIGSYS.
// This is the practice of the desktops' thumbnailers and indexers, which
// parse files from anywhere the same way.
#include "platform/workbook/Records.h"

#include <linux/filter.h>

#include <vector>

namespace velmora::workbook::detail {

// The system-call filter as the kernel takes it. Building it from its rules
// takes longer than anything else in entering the sandbox, so a reader
// started ahead builds it while it waits for its workbook.
struct Filter {
    std::vector<sock_filter> program;
};
// False when it cannot be built: then the reader must read nothing.
bool prepareFilter(Filter& filter);

// What the reading would otherwise open a file for, done before the filter
// allows none: the time zone (libzip converts the entries' times) and, for
// .xls, every character-set converter FreeXL may ask for.
void prepareReading(bool xls);

// Enters the sandbox, its filter the one prepared. 0 when it is in place;
// otherwise the reader's exit code for the part that could not be put in
// place (ReaderExit): then the reader must read nothing.
int enterSandbox(const ReaderLimits& limits, const Filter& filter);

} // namespace velmora::workbook::detail
