// libFuzzer target: the .xlsx reader (libzip and QXmlStreamReader, in this
// process) through WorkbookReader::open.
#include "FuzzWorkbook.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only files that begin as a zip reach this reader.
    if (size < 4 || std::memcmp(data, "PK\x03\x04", 4) != 0) return -1;
    velmora::fuzz::readWorkbook(data, size, "input.xlsx");
    return 0;
}
