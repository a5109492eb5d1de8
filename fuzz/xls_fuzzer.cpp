// libFuzzer target: the .xls reader through WorkbookReader::open, as the
// program reads: FreeXL in the reader program (velmora-reader of this
// build, with the sanitizer too), in its sandbox. A fault of FreeXL ends the
// reader, as in the program, and the workbook is damaged; the coverage
// libFuzzer sees is this process's side, the records the reader sends and
// how they are taken. FreeXL is not read here in the process: its faults
// (the sanitizer finds them at once in iconv under FreeXL) would end each
// run at the first.
#include "FuzzWorkbook.h"

#include "platform/workbook/WorkbookSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    velmora::workbook::detail::setReaderCommand({QStringLiteral(VELMORA_READER)});
    // Room for the sanitizer's own memory in the reader.
    velmora::workbook::detail::setReaderLimits(512LL * 1024 * 1024, 10);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only files that begin as an Excel 97-2003 workbook reach this reader.
    static const char cfb[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    if (size < 8 || std::memcmp(data, cfb, 8) != 0) return -1;
    velmora::fuzz::readWorkbook(data, size, "input.xls");
    return 0;
}
