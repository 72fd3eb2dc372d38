// Linked into the tests of sanitizer builds: keeps the GL driver loaded until the
// process ends. SDL unloads it when the last window closes, and LeakSanitizer, which looks
// only at exit, would then find what the driver keeps in an unknown library, where the
// suppressions cannot name it.
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct KeepGlDrivers {
    KeepGlDrivers() {
        for (const char* library : {"libEGL_mesa.so.0", GV_MESA_DRI_DRIVER})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
} keepGlDrivers;

}  // namespace
