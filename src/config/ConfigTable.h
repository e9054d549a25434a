#pragma once
// Internal to the configuration reader: the parsed table and the parser
// that builds it. Users go through Config.h.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nivra::config_detail {

struct Value {
    uint16_t kind = 0;
    std::optional<std::string> str;  // kinds 0 and 1; none for an empty string
    int32_t num = 0;
    double real = 0.0;
};

// One section or one key. A section keeps its own value words too (a line
// such as "[ FREQ ]" is a section named "[" with two values).
struct Entry {
    std::string name;
    uint16_t kind = 0;  // value kind, | 0x200 on a section
    std::vector<Value> values;
    std::vector<Entry> keys;

    bool IsSection() const { return (kind & 0x200) != 0; }
    int Count() const { return static_cast<int>(values.size()); }
};

// Builds a table line by line under the given limits.
class TableBuilder {
public:
    TableBuilder(int maxSections, int maxKeys) : maxSections_(maxSections), maxKeys_(maxKeys) {}
    void AddLine(std::string_view line);
    std::vector<Entry> Finish();

private:
    void AddSection(Entry section);
    void CloseKeyBuffer();

    int maxSections_;
    int maxKeys_;
    std::vector<Entry> table_;
    std::vector<Entry> keyBuffer_;
    bool ignoring_ = false;  // the current section did not fit the table
};

// Parsing steps, exposed for the reader's tests.
std::string StripComments(std::string_view line);
Value ClassifyWord(std::string_view word);

// Sets the program's directory from /proc/self/exe, else from argv0.
void InitProgramDir(const char* argv0);
// IsCommandSwitch with the file system behind `exists` (tests).
bool IsCommandSwitch(std::string_view arg, const std::function<bool(const std::string&)>& exists);

}  // namespace nivra::config_detail
