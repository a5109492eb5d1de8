// The layouts themselves are resources (see CMakeLists.txt); this file only
// gives the library an object of its own.
namespace velmora::layouts {
int resourceRevision() { return 1; }
} // namespace velmora::layouts
