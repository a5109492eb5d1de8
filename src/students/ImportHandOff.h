#pragma once
// How the file chooser hands a chosen workbook over to the two imports.
// The chooser writes the path into data::schoolData()'s LoadFile, hides
// itself and then calls one of these; the import windows implement the
// interface and register one process-wide instance at start-up. Tests hand
// in a fake.
//
// Each start routine shows its import window, which holds its own
// ui::BusyToken from then until it closes: the chooser gives its token back
// right after the call returns.

#include "platform/Seams.h"

namespace velmora::students {

class ImportHandOff {
public:
    virtual ~ImportHandOff() = default;
    // "استيراد مقررات": show the courses import window and press its GetExsl.
    virtual void startCoursesImport() = 0;
    // "استيراد مسارات": show the tracks import window.
    virtual void startTracksImport() = 0;
};

namespace detail {
inline ImportHandOff*& importHandOffSlot() {
    static seams::Seam<ImportHandOff*> slot("students: import hand-off", nullptr, seams::Kind::Slot);
    return slot.get();
}
} // namespace detail

// The registered instance, or null when none is registered.
inline ImportHandOff* importHandOff() { return detail::importHandOffSlot(); }
// Registers the instance (null unregisters); the caller keeps ownership.
inline void setImportHandOff(ImportHandOff* handOff) { detail::importHandOffSlot() = handOff; }

} // namespace velmora::students
