// Every link between the project's Markdown documents leads somewhere: to a
// file or folder of the tree, and a #section to a heading of that document.
// Documents move and split; a link left behind is found here, not by a reader.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The anchor a heading gets on GitHub: lower case, punctuation dropped, spaces as dashes.
std::string anchor_of(const std::string& heading) {
    std::string anchor;
    for (const char c : heading) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || u >= 0x80) {
            anchor += static_cast<char>(std::tolower(u));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

std::set<std::string> anchors_of(const std::string& text) {
    std::set<std::string> anchors;
    std::istringstream lines(text);
    bool in_code = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("```", 0) == 0) in_code = !in_code;
        if (in_code || line.empty() || line[0] != '#') continue;
        const std::size_t start = line.find_first_not_of('#');
        if (start == std::string::npos || line[start] != ' ') continue;
        anchors.insert(anchor_of(line.substr(start + 1)));
    }
    return anchors;
}

// The Markdown files of the tree, outside the build folders and node_modules.
std::vector<fs::path> documents(const fs::path& top) {
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name == "node_modules" || name[0] == '.' ||
                                   name == "out")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".md") found.push_back(it->path());
    }
    return found;
}

TEST(Links, EveryLinkBetweenTheDocumentsLeadsSomewhere) {
    const fs::path top = TALVANE_SOURCE_DIR;
    const std::regex link(R"(\]\(([^)\s]+)\))");
    const std::vector<fs::path> docs = documents(top);
    ASSERT_FALSE(docs.empty());
    for (const fs::path& doc : docs) {
        const std::string text = read_text(doc);
        for (auto match = std::sregex_iterator(text.begin(), text.end(), link); match != std::sregex_iterator();
             ++match) {
            const std::string target = (*match)[1];
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const fs::path path = file.empty() ? doc : doc.parent_path() / file;
            EXPECT_TRUE(fs::exists(path)) << fs::relative(doc, top).string() << " links to " << target;
            if (hash != std::string::npos && fs::exists(path) && path.extension() == ".md") {
                const std::string anchor = target.substr(hash + 1);
                EXPECT_TRUE(anchors_of(read_text(path)).count(anchor))
                    << fs::relative(doc, top).string() << " links to " << target << ", a heading not there";
            }
        }
    }
}

}  // namespace
