/*
 * Parses a configuration file or text into one in-memory table of sections, keys and typed values,
 * then answers lookups from that table. A lookup runs in steps that share module-wide state: find
 * a section, select it, find a key in it, then fetch value n by the key's index. The find-next
 * calls continue from the name and index left by the last find, so two walks cannot be
 * interleaved. InitConfig settles the file name and debug flag that ReadConfigFile uses, so it has
 * to run first.
 */
#include "config/Config.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "config/ConfigTable.h"
#include "config/Debug.h"
#include "config/Strings.h"
#include "config/TextLines.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace nivra {

using config_detail::Entry;
using config_detail::TableBuilder;
using config_detail::Value;

namespace {

// The selection and the last matches are held as indexes, with -1 for none, because a load
// replaces the table and would leave pointers dangling.
struct ConfigState {
    std::vector<Entry> table;
    std::string fileName = "NIVRA.CFG";
    std::string dir;  // of the file the table came from
    bool debug = false;
    std::string lastSectionName;
    int lastSection = -1;
    int selected = -1;
    std::string lastKeyName;
    int lastKey = -1;
};

// Built on the first call, so use from another file's static initialiser does not depend on
// initialisation order.
ConfigState& State() {
    static ConfigState state;
    return state;
}

// The range check matters because a load replaces the table without resetting the selection, so an
// old index may lie past the end of a shorter table. The pointer is good only until the table next
// changes.
const Entry* SelectedEntry() {
    const ConfigState& st = State();
    if (st.selected < 0 || st.selected >= static_cast<int>(st.table.size())) return nullptr;
    return &st.table[static_cast<std::size_t>(st.selected)];
}

const Entry* KeyAt(int keyIdx) {
    const Entry* section = SelectedEntry();
    if (keyIdx < 0 || section == nullptr || keyIdx >= static_cast<int>(section->keys.size())) return nullptr;
    return &section->keys[static_cast<std::size_t>(keyIdx)];
}

int FindEntry(const std::vector<Entry>& entries, std::string_view name, int from) {
    for (int i = std::max(from, 0); i < static_cast<int>(entries.size()); ++i)
        if (entries[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

// Copies the value, so a cell handed to a caller outlives a later reload.
ConfigCell ToCell(const Value& v) {
    ConfigCell cell;
    cell.kind = v.kind;
    cell.str = v.str;
    cell.num = v.num;
    cell.real = v.real;
    return cell;
}

// The delimiter and blank sets are put in place before the first line reaches the builder, and
// SetPostLoadStringSets runs once the last is done; keep the parse between them. The callback
// returns true for each line, so a line the builder can't use does not end the reading.
void ParseStream(std::istream& in) {
    ConfigState& st = State();
    st.table.clear();
    SetWordDelimiters("\t =");
    SetBlankSet("");
    TableBuilder builder(Profile().maxSections, Profile().maxKeys);
    ForEachTextLine(in, kMaxStr, [&](std::string_view line) {
        builder.AddLine(line);
        return true;
    });
    st.table = builder.Finish();
    SetPostLoadStringSets();
}

// Gives the shortest digits that read back as the same double, whatever the locale: 0.1 prints as
// 0.1. That form fits well within 64 characters, so the result's error code is not tested.
std::string FormatReal(double value) {
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

void DumpValue(std::ostream& out, const Value& v) {
    switch (v.kind) {
        case vkString:
            if (v.str)
                out << " \"" << *v.str << '"';
            else
                out << "ERROR! PString = Nil";
            break;
        case vkInteger:
            out << ' ' << v.num;
            break;
        case vkReal:
            out << ' ' << FormatReal(v.real);
            break;
        default:
            out << " ??";
            break;
    }
}

void DumpEntry(std::ostream& out, const Entry& e) {
    if (e.IsSection())
        out << "SECTION " << e.name << " =";
    else
        out << std::string(15, ' ') << e.name << " =";
    for (const Value& v : e.values) DumpValue(out, v);
    out << '\n';
}

}  // namespace

void LoadConfig(const std::string& fileName) {
    std::ifstream in;
    if (IsPlainFile(fileName)) in.open(fileName, std::ios::binary);
    std::istringstream empty;
    // A file that is not plain or does not open is parsed as an empty stream, so the old table is
    // still replaced and no settings of an earlier file linger.
    ParseStream(in.is_open() ? static_cast<std::istream&>(in) : empty);
    // Kept absolute: File|Change dir moves the current directory later.
    std::string& dir = State().dir;
    dir.clear();
    if (in.is_open()) {
        char* real = ::realpath(DirName(fileName).c_str(), nullptr);
        if (real != nullptr) dir = real;
        // realpath allocates the buffer when given a null one, so it is released here; free
        // accepts the null of a failed call.
        std::free(real);
    }
}

void LoadConfigText(std::string_view text) {
    std::istringstream in{std::string(text)};
    ParseStream(in);
    State().dir.clear();
}

const std::string& ConfigDir() { return State().dir; }

// With the directory /etc/nivra, "LISTS\A.TXT" becomes /etc/nivra/LISTS/A.TXT, while /tmp/A.TXT is
// returned as it is.
std::string ConfigPath(std::string_view path) {
    std::string p = SlashPath(path);
    if (p.empty() || p.front() == '/' || State().dir.empty()) return p;
    return JoinPath(State().dir, p);
}

std::string LocateConfigFile(std::string_view name) {
    const std::string p = SlashPath(CutStr(name));
    if (!p.empty() && p.front() != '/' && !State().dir.empty())
        if (std::string hit = FindCaseless(JoinPath(State().dir, p)); !hit.empty()) return hit;
    return LocateFile(name);
}

void ReadConfigFile() {
    LoadConfig(LocateFile(State().fileName));
    if (!DebugMode()) return;
    std::ostringstream dump;
    dump << '\n';
    DumpConfig(dump);
    DebugWrite(dump.str());
}

// A miss is remembered as -1 too, which makes a following FindNextSection return -1 instead of
// searching from the top.
int FindSection(std::string_view name) {
    ConfigState& st = State();
    st.lastSectionName = std::string(name);
    st.lastSection = FindEntry(st.table, name, 0);
    return st.lastSection;
}

// With the name at entries 2 and 5, FindSection gives 2, then this gives 5, then -1, and stays at
// -1 until the next FindSection.
int FindNextSection() {
    ConfigState& st = State();
    if (st.lastSection < 0) return -1;
    st.lastSection = FindEntry(st.table, st.lastSectionName, st.lastSection + 1);
    return st.lastSection;
}

void SelectSection(int index) {
    ConfigState& st = State();
    if (index < 0 || index >= Profile().maxSections) {
        st.selected = -1;
    } else if (index < static_cast<int>(st.table.size())) {
        st.selected = index;
    }
}

int SelectedSection() { return State().selected; }

// Entries standing before the first section line share the table with the sections, hence the
// IsSection test: with one of those selected no key is found.
int FindKey(std::string_view name) {
    ConfigState& st = State();
    st.lastKeyName = std::string(name);
    const Entry* section = SelectedEntry();
    st.lastKey = (section && section->IsSection()) ? FindEntry(section->keys, name, 0) : -1;
    return st.lastKey;
}

// Resumes after the last index in whichever section is selected now, so call FindKey again after
// changing the selection.
int FindNextKey() {
    ConfigState& st = State();
    const Entry* section = SelectedEntry();
    if (st.lastKey < 0 || section == nullptr || !section->IsSection()) return -1;
    st.lastKey = FindEntry(section->keys, st.lastKeyName, st.lastKey + 1);
    return st.lastKey;
}

int GetValueCount(int keyIdx) {
    const Entry* key = KeyAt(keyIdx);
    return key ? key->Count() : -1;
}

// A key with a single value ignores n and reports the entry's own kind; GetValue likewise returns
// that value for any n. With three values, n runs from 1 to 3, and 0 or 4 yields kind 0 here and
// an empty cell there.
int GetValueType(int keyIdx, int n) {
    const Entry* key = KeyAt(keyIdx);
    if (key == nullptr) return -1;
    if (key->Count() <= 1) return key->kind;
    if (n < 1 || n > key->Count()) return 0;
    return key->values[static_cast<std::size_t>(n - 1)].kind;
}

ConfigCell GetValue(int keyIdx, int n) {
    const Entry* key = KeyAt(keyIdx);
    if (key == nullptr || key->Count() == 0) return {};
    if (key->Count() == 1) return ToCell(key->values.front());
    if (n < 1 || n > key->Count()) return {};
    return ToCell(key->values[static_cast<std::size_t>(n - 1)]);
}

// An empty string has the string kind but holds no text, so it comes back as nullopt, just like a
// missing key.
std::optional<std::string> GetString(int keyIdx, int n) {
    if (GetValueType(keyIdx, n) != vkString) return std::nullopt;
    return GetValue(keyIdx, n).str;
}

std::optional<int32_t> GetInt(int keyIdx, int n) {
    if (GetValueType(keyIdx, n) != vkInteger) return std::nullopt;
    return GetValue(keyIdx, n).num;
}

// A missing section gives index -1, which clears the selection and ends the lookup here. The call
// also overwrites the remembered section, so using it inside a FindNextSection walk loses the
// walk's place.
std::optional<std::string> ConfigString(std::string_view section, std::string_view key, int n) {
    SelectSection(FindSection(section));
    if (SelectedSection() < 0) return std::nullopt;
    return GetString(FindKey(key), n);
}

std::optional<int32_t> ConfigInt(std::string_view section, std::string_view key, int n) {
    SelectSection(FindSection(section));
    if (SelectedSection() < 0) return std::nullopt;
    return GetInt(FindKey(key), n);
}

int SectionTableSize() { return static_cast<int>(State().table.size()); }

void DumpConfig(std::ostream& out) {
    for (const Entry& e : State().table) {
        DumpEntry(out, e);
        for (const Entry& key : e.keys) DumpEntry(out, key);
    }
}

void DumpConfig() {
    DumpConfig(std::cout);
    std::cout.flush();
}

bool DebugMode() { return State().debug; }
const std::string& ConfigFileName() { return State().fileName; }

void InitConfig(int argc, const char* const* argv) {
    ConfigState& st = State();
    st.table.clear();
    st.selected = st.lastSection = st.lastKey = -1;
    st.fileName = "NIVRA.CFG";
    st.debug = false;
    config_detail::InitProgramDir(argc > 0 && argv ? argv[0] : nullptr);
    for (int i = 1; i < argc && argv; ++i) {
        if (argv[i] == nullptr || !IsCommandSwitch(argv[i])) continue;
        std::string arg = argv[i];
        // The upper-case copy serves only for matching, and the name is cut from the original:
        // "/cMy.cfg" sets My.cfg. "/D" must match whole, and the last "/C" wins.
        std::string upper = UpCaseCopy(arg);
        if (upper == "/D")
            st.debug = true;
        else if (upper.rfind("/C", 0) == 0)
            st.fileName = arg.substr(2);
    }
}

}  // namespace nivra
