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

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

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

// Takes `bytes` of memory for the heap from the system at once and keeps it
// for the blocks to come. A process's first touch of a page it has never
// used costs a fault; asked for together the pages cost a fraction of that
// (on a virtual machine: 11.6 us a page touched, 1.3 us a page asked for), a
// few milliseconds of a reading that takes tens. Done where it costs the
// school nothing: by the program once its window has shown, by a reader
// while it waits for its workbook.
inline void readyHeap(std::size_t bytes) {
    keepLargeBuffers();
    void* block = std::malloc(bytes);
    if (!block) return;
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (std::uintptr_t(block) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(block) + bytes) & ~(page - 1);
#if defined(MADV_POPULATE_WRITE)
    const bool asked = end <= begin || madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
#else
    const bool asked = false;
#endif
    // A system without that advice: touched instead, still before the
    // work.
    if (!asked)
        for (std::uintptr_t at = begin; at < end; at += page) *reinterpret_cast<volatile char*>(at) = 0;
    std::free(block);
}

// The heap made ready for a school's workbook of 60 classes: what the
// program's first import of it takes, so that it costs what the next does
// (measured: 1,290 fresh pages faulted in by the first, none by the next),
// and about what a reader takes to read it.
constexpr std::size_t WorkbookBytes = std::size_t(16) << 20;

} // namespace velmora::heap
