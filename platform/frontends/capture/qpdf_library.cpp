// Built where qpdf's headers were found (the build defines TALVANE_HAVE_QPDF
// and TALVANE_QPDF_LIBRARY, the name to load, e.g. "libqpdf.so.29").
#ifdef TALVANE_HAVE_QPDF

#include "frontends/capture/qpdf_library.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace pc {

namespace {

bool load(std::string& why_not) {
    void* library = dlopen(TALVANE_QPDF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        why_not = std::string("cannot load ") + dlerror();
        return false;
    }
    auto find = [&](const char* name, auto& function) {
        if (void* found = dlsym(library, name)) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found);
            return true;
        }
        why_not = std::string("qpdf's library has no ") + name;
        return false;
    };
    bool found = true;
#define TALVANE_FIND(name) found = found && find(#name, name);
    TALVANE_QPDF_FUNCTIONS(TALVANE_FIND)
#undef TALVANE_FIND
    return found;
}

}  // namespace

bool open_qpdf(std::string& why_not) {
    static std::once_flag once;
    static bool loaded = false;
    static std::string failure;
    std::call_once(once, [] { loaded = load(failure); });
    if (!loaded) why_not = failure;
    return loaded;
}

}  // namespace pc

#endif
