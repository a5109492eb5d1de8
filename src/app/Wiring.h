#pragma once
// The composition root: the one place that hands each folder the services it
// reaches of the folders above it. A lower folder declares a slot (an
// interface or a std::function) with a setter; only this file fills them,
// always through those setters. main() calls it; tests that start the main
// window call the same functions, and resetServices() runs the one reset.
// The slots, every test seam of the lower folders and every other
// process-wide state are seams on one list (platform/Seams.h).
//
//   prepareApplication()   fonts, right to left, Qt's own dialogs in Arabic
//   installServices()      what the imports, the lists panel and the roster
//                          load reach of the windows above them
//   attachMainWindow()     the main window as the main shell, the window the
//                          busy tokens disable, and its logo in every report
namespace velmora {
class MainForm;
}

namespace velmora::app {

void prepareApplication();
void installServices();
// Called by MainForm::instance() between building the window and its load
// routine, and undone by the window's destructor.
void attachMainWindow(MainForm& form);
void detachMainWindow(MainForm& form);
// seams::resetAll(), the one reset (tests): every slot installServices()
// and attachMainWindow() fill back to empty, every test seam of every folder
// (the main window's start-up hooks, the printer lookup, the clock, the
// message answerer, the workbook limits, ...) back to the desktop's, the
// program's own process-wide state back to its start and every window kept
// closed.
void resetServices();

} // namespace velmora::app
