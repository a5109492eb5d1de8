#include "platform/Seams.h"
#include "ImportServices.h"

#include "ImportHandOff.h"
#include "Imp_Masarat.h"
#include "Imp_SSL.h"

namespace velmora::students {

ImportServices& importServices() {
    static seams::Seam<ImportServices> slot("students: import services", {}, seams::Kind::Slot);
    return slot.get();
}

void setImportServices(ImportServices services) { importServices() = std::move(services); }

void ImportWindowsHandOff::startCoursesImport() { Imp_SSL::instance()->showForImport(); }
void ImportWindowsHandOff::startTracksImport() { Imp_Masarat::instance()->showForImport(); }

} // namespace velmora::students
