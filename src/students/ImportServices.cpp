#include "ImportServices.h"

#include "ImportHandOff.h"
#include "Imp_Masarat.h"
#include "Imp_SSL.h"

namespace velmora::students {

ImportServices& importServices() {
    static ImportServices services;
    return services;
}

namespace {
// The file chooser's OK, routed to the import windows.
class ImportWindowsHandOff final : public ImportHandOff {
public:
    void startCoursesImport() override { Imp_SSL::instance()->showForImport(); }
    void startTracksImport() override { Imp_Masarat::instance()->showForImport(); }
};
} // namespace

void installImportWindows() {
    static ImportWindowsHandOff handOff;
    setImportHandOff(&handOff);
}

} // namespace velmora::students
