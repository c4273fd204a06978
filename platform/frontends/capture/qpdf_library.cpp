// Built where qpdf's headers were found (the build defines TALVANE_HAVE_QPDF
// and TALVANE_QPDF_LIBRARY, the name to load, e.g. "libqpdf.so.29").
#ifdef TALVANE_HAVE_QPDF

#include "frontends/capture/qpdf_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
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

struct Loading {
    std::once_flag once;
    bool loaded = false;
    std::string failure;
    std::atomic<bool> settled{false};
    std::once_flag started;
    std::thread loader;
    // The process does not end in the middle of the loader's work.
    ~Loading() {
        if (loader.joinable()) loader.join();
    }
    void load_once() {
        std::call_once(once, [this] {
            loaded = load(failure);
            settled = true;
        });
    }
};

Loading& loading() {
    static Loading state;
    return state;
}

}  // namespace

bool open_qpdf(std::string& why_not) {
    Loading& state = loading();
    state.load_once();
    if (!state.loaded) why_not = state.failure;
    return state.loaded;
}

void start_opening_qpdf() {
    Loading& state = loading();
    std::call_once(state.started, [&state] {
        try {
            state.loader = std::thread([&state] { state.load_once(); });
        } catch (const std::system_error&) {
            // No thread to be had: the first page loads it.
        }
    });
}

bool qpdf_settled() { return loading().settled; }

}  // namespace pc

#endif
