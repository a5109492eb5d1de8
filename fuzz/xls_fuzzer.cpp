// libFuzzer target: the .xls reader (FreeXL in its child process) through
// WorkbookReader::open. Coverage counts this process's side: the records
// the child sends and how they are taken; FreeXL runs in the child.
#include "FuzzWorkbook.h"

#include "platform/workbook/WorkbookSource.h"

#include <csignal>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void));

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A fault of FreeXL ends the child as in the program, by its signal;
    // the child must not report it as the fuzzer's own crash.
    velmora::workbook::detail::setChildHook([](int) {
        __sanitizer_set_death_callback(nullptr);
        for (int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(s, SIG_DFL);
    });
    velmora::workbook::detail::setChildLimits(512LL * 1024 * 1024, 10);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only files that begin as an Excel 97-2003 workbook reach this reader.
    static const char cfb[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    if (size < 8 || std::memcmp(data, cfb, 8) != 0) return -1;
    velmora::fuzz::readWorkbook(data, size, "input.xls");
    return 0;
}
