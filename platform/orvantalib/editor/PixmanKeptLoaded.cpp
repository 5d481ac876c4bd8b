// pixman, which cairo draws through, builds its implementation tables when it is loaded and never
// frees them. A host that loads and unloads the plug-in would lose them at every unload, so the
// library stays loaded for the rest of the process once OrvantaLib has brought it in.
#include <dlfcn.h>

namespace {

[[gnu::constructor]] void KeepPixmanLoaded() {
    // Already loaded as a dependency: RTLD_NOLOAD only marks it never to be unloaded.
    dlopen("libpixman-1.so.0", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace
