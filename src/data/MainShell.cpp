#include "MainShell.h"

namespace velmora::data {

namespace {
MainShell* g_shell = nullptr;
}

MainShell* mainShell() { return g_shell; }
void setMainShell(MainShell* shell) { g_shell = shell; }

} // namespace velmora::data
