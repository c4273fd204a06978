// Built where FFmpeg's headers were found (the build defines TALVANE_HAVE_FFMPEG).
#ifdef TALVANE_HAVE_FFMPEG

#include "frontends/capture/ffmpeg_library.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>
#include <vector>

namespace pc {

namespace {

// The name carries the major version of the headers compiled against, as in libavcodec.so.59,
// because struct layouts and signatures may differ between major versions.
std::string library_name(const char* name, int major) { return "lib" + std::string(name) + ".so." + std::to_string(major); }

bool load_all(std::string& why_not) {
    // Each library before those that use it.
    const std::vector<std::string> names = {library_name("avutil", LIBAVUTIL_VERSION_MAJOR),
                                            library_name("swscale", LIBSWSCALE_VERSION_MAJOR),
                                            library_name("avcodec", LIBAVCODEC_VERSION_MAJOR),
                                            library_name("avformat", LIBAVFORMAT_VERSION_MAJOR)};
    std::vector<void*> libraries;
    for (const std::string& name : names) {
        // RTLD_NOW makes an unresolved symbol fail here and not at some later call. The handles
        // are not closed, so the pointers taken from them stay valid.
        void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            why_not = std::string("cannot load ") + dlerror();
            return false;
        }
        libraries.push_back(library);
    }
    // Searches the libraries in load order and stores the first match, cast to the pointer's own
    // type.
    auto find = [&](const char* name, auto& function) {
        for (void* library : libraries) {
            if (void* found = dlsym(library, name)) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found);
                return true;
            }
        }
        why_not = std::string("FFmpeg's libraries have no ") + name;
        return false;
    };
    bool found = true;
// Inside namespace pc the bare name means the pointer, not FFmpeg's function. After the first miss
// nothing more is looked up, so why_not names that one.
#define TALVANE_FIND(name) found = found && find(#name, name);
    TALVANE_FFMPEG_FUNCTIONS(TALVANE_FIND)
#undef TALVANE_FIND
    return found;
}

}  // namespace

bool open_ffmpeg(std::string& why_not) {
    static std::once_flag once;
    static bool loaded = false;
    static std::string failure;
    // Threads calling at the same time wait for the one load; a failure is kept and reported
    // again, not retried.
    std::call_once(once, [] { loaded = load_all(failure); });
    if (!loaded) why_not = failure;
    return loaded;
}

}  // namespace pc

#endif
