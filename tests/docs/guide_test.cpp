// docs/guide.md describes every call and variable the public headers
// declare: those the umbrella headers include, both builds' own, and the
// PC's interface. A call is named as `name( (or `pc::name(), a variable as `name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/declared_functions.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The umbrella headers and every header they include from the tree, found
// beside the including header or from the top of the tree.
std::vector<fs::path> public_headers() {
    const fs::path top = TALVANE_SOURCE_DIR;
    std::vector<fs::path> pending = {top / "graphics/talvane.h", top / "graphics/display/cga/surface_operations.h",
                                     top / "graphics/display/tandy/surface_operations.h", top / "utility/talvane1.h",
                                     top / "platform/include/pc/pc.h", top / "platform/include/pc/launch.h"};
    std::vector<fs::path> headers;
    std::set<fs::path> seen;
    while (!pending.empty()) {
        const fs::path header = pending.back();
        pending.pop_back();
        if (!seen.insert(header).second) continue;
        headers.push_back(header);
        std::istringstream lines(read_text(header));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("#include \"", 0) != 0) continue;
            const std::string name = line.substr(10, line.find('"', 10) - 10);
            for (const fs::path& place : {header.parent_path() / name, top / name}) {
                if (fs::exists(place)) {
                    pending.push_back(fs::canonical(place));
                    break;
                }
            }
        }
    }
    return headers;
}

// The variable an `extern` line declares ("extern std::int16_t equip_game;"), or nothing.
std::string declared_variable(const std::string& line) {
    if (line.rfind("extern ", 0) != 0 || line.rfind("extern \"", 0) == 0) return {};
    std::size_t end = line.find_first_of(";[");
    if (end == std::string::npos) return {};
    std::size_t start = end;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '_')) --start;
    return line.substr(start, end - start);
}

TEST(Guide, NamesEveryPublicCallAndVariable) {
    const std::string guide = read_text(fs::path(TALVANE_SOURCE_DIR) / "docs/guide.md");
    ASSERT_FALSE(guide.empty());
    int functions = 0, variables = 0;
    for (const fs::path& header : public_headers()) {
        std::istringstream lines(read_text(header));
        for (std::string line; std::getline(lines, line);) {
            if (const std::string name = declared_function(line); !name.empty()) {
                ++functions;
                EXPECT_TRUE(guide.find("`" + name + "(") != std::string::npos ||
                            guide.find("`pc::" + name + "(") != std::string::npos)
                    << name << " (" << header.filename().string() << ") is not in docs/guide.md";
            }
            if (const std::string name = declared_variable(line); !name.empty()) {
                ++variables;
                EXPECT_NE(guide.find("`" + name), std::string::npos)
                    << name << " (" << header.filename().string() << ") is not in docs/guide.md";
            }
        }
    }
    // The reading of the headers found them at all.
    EXPECT_GT(functions, 120);
    EXPECT_GT(variables, 10);
}

}  // namespace
