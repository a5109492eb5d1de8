#pragma once
// How the heap treats the large short-lived buffers of the program's writers
// and imports.
//
// Qt's PDF engine compresses every page through two buffers of 16 MB, the
// zip writers of the exports take a fresh compressor of a few hundred
// kilobytes for every part, and an import takes a workbook's records and
// rows into lists of megabytes that double as they grow. By default glibc
// serves such blocks with a fresh mapping (or grows the heap for them) and
// hands them back to the system at every free, so that each page, part or
// import faults its memory in again: that costs more than drawing the page
// or compressing the part, and a good part of an import's own time. Freed
// blocks of up to 32 MB, and up to 64 MB free at the heap's top, are kept
// for the next one instead. Only the pages a buffer touches count in the
// process's memory, so a batch's peak stays flat: about 73 MB for 480
// sheets and 75 MB for 7,680, the main window included.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velmora::heap {

// Set once for the whole process; later calls do nothing.
inline void keepLargeBuffers() {
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}

} // namespace velmora::heap
