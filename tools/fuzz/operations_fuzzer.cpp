// libFuzzer entry: every input is one run of operations on a fresh machine;
// a broken invariant is reported and aborts, as a crash or sanitizer report does.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/operations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = fuzz::run_operations(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "operations_fuzzer (%s build): %s\n", fuzz::build::name, broken.c_str());
        std::abort();
    }
    return 0;
}
