#pragma once
// What the import windows reach of the windows above them (the file chooser
// and the help window live in app/): small hooks that the application sets
// at start-up and tests replace. An unset hook does nothing.
#include "students/ImportHandOff.h"

#include <QString>
#include <functional>

namespace velmora::students {

struct ImportServices {
    // Writes okCaption on the file chooser's OK button, sets its file
    // pattern and shows it, modeless ("استيراد مقررات" / "استيراد مسارات",
    // "*.xls").
    std::function<void(const QString& okCaption, const QString& pattern)> showFileChooser;
    // Shows the help window with one of its pages (the imports offer page 0).
    std::function<void(int page)> showHelpPage;
};

ImportServices& importServices();
void setImportServices(ImportServices services);

// The courses and tracks import windows as the file chooser's hand-off
// (students::setImportHandOff): the chooser's OK then shows the chosen
// import window. The program's wiring (app/Wiring.cpp) installs one.
class ImportWindowsHandOff final : public ImportHandOff {
public:
    void startCoursesImport() override;
    void startTracksImport() override;
};

} // namespace velmora::students
