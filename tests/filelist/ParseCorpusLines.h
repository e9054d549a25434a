#pragma once
// Lines of a real board list, cut the way the line store cuts them: a line
// ends at CR or LF, the next begins after the LF, and at most 251 bytes are
// kept. Empty when the shared corpus is not there.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nivra::testing_corpus {

inline std::string CorpusPath(const char* name) {
    return std::string(NIVRA_SHARED_DIR) + "/corpus/real/" + name;
}

inline std::vector<std::string> ReadCorpusLines(const char* name) {
    std::ifstream in(CorpusPath(name), std::ios::binary);
    if (!in) {
        return {};
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lf = text.size();
        }
        std::string line = text.substr(start, lf - start);
        line.resize(std::min(line.find_first_of("\r"), std::min<std::size_t>(line.size(), 251)));
        lines.push_back(std::move(line));
        start = lf + 1;
    }
    return lines;
}

}  // namespace nivra::testing_corpus
