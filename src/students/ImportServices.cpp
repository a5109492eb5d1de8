#include "ImportServices.h"

#include "ImportHandOff.h"
#include "Imp_Masarat.h"
#include "Imp_SSL.h"

namespace velmora::students {

ImportServices& importServices() {
    static ImportServices services;
    return services;
}

void setImportServices(ImportServices services) { importServices() = std::move(services); }

void ImportWindowsHandOff::startCoursesImport() { Imp_SSL::instance()->showForImport(); }
void ImportWindowsHandOff::startTracksImport() { Imp_Masarat::instance()->showForImport(); }

} // namespace velmora::students
