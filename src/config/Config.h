#pragma once
// The configuration file reader and its lookup interface. The file is parsed
// once per LoadConfig into a table of sections and keys with typed values;
// lookups never touch the file. The selection and the remembered names are
// module-wide: a reader selects its section, finds its key and fetches the
// values without another reader running in between (every reader runs to
// its end within one event-loop step).
//
// Usual reading of a setting:
//   SelectSection(FindSection("[FREQ]"));
//   if (auto mode = GetString(FindKey("MODE"))) { ... UpCaseCopy(*mode) ... }
// or in one call: ConfigString("[FREQ]", "MODE").
// All names are compared exactly: pass upper case, sections with brackets.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace nivra {

enum ValueKind : uint16_t {
    vkRaw = 0,      // a word that fits no other form (string held)
    vkString = 1,   // decoded string; an empty string is held as none
    vkInteger = 2,  // decimal or hexadecimal in the file
    vkReal = 3,
    vkList = 4,  // on an entry with more than one value
};
inline constexpr uint16_t kSectionKindBit = 0x200;

// One value as GetValue hands it out. kind is -1 for "none" (no such
// value); a kind-1 value whose text was empty has kind 1 and no str.
struct ConfigCell {
    int kind = -1;
    std::optional<std::string> str;
    int32_t num = 0;
    double real = 0.0;

    bool IsNone() const { return kind < 0; }
};

// Start-up: empty table, file name "NIVRA.CFG", "/D" (debug mode) and
// "/C<file>" (configuration file, case kept) from the command line. Also
// records the program's directory for LocateFile.
void InitConfig(int argc, const char* const* argv);

// True when a command-line argument is a switch ("/D", "/C...", or any
// other word after "/"). On this host an absolute path begins with "/" as
// well, so an argument naming an existing file or directory is a path,
// never a switch, and so is a missing one whose directory exists (other
// than the root) or that holds a second "/" (unless it is "/C", whose file
// name may hold separators).
bool IsCommandSwitch(std::string_view arg);

// LocateFile + LoadConfig on the configuration file name; in debug mode an
// empty line and the dump go to the trace output.
void ReadConfigFile();

// The directory the program runs from (no trailing "/"); set by InitConfig
// from /proc/self/exe or argv[0].
const std::string& ProgramDir();

// Finds a file: the name as given, the current directory, the user's
// configuration directory ($XDG_CONFIG_HOME/nivra, default ~/.config/nivra),
// the program's directory, the installed data directory beside it. When
// nothing exists, the program's directory plus the name. A "\" counts as a
// separator; the last component is also matched without regard to case.
std::string LocateFile(std::string_view name, const std::string& programDir = ProgramDir());

// The path itself when it exists, else a file in the same directory whose
// name differs only in letter case (settings written on DOS keep upper
// case, files shipped here are lower case). Empty when neither exists.
// Every file the configuration names is found this way.
std::string FindCaseless(const std::string& path);

// True for an existing regular file. The readers open nothing else: a
// FIFO or a terminal named as a file would block the start-up.
bool IsPlainFile(const std::string& path);

// Replaces the table with the parse of fileName (empty when unreadable or
// not a regular file).
void LoadConfig(const std::string& fileName);
// Parses text as if it were the file's contents (tests, tools). The table
// then has no directory of its own (see ConfigDir).
void LoadConfigText(std::string_view text);

// The absolute directory of the configuration file the table was read
// from; empty when no file was read (none found, or text parsed).
const std::string& ConfigDir();
// A file or directory the configuration names, as the program opens it:
// "\" read as "/", an absolute path as it stands, a relative one taken
// from the configuration file's directory, wherever the program was
// started and whatever directory it changes to later. Without a file
// (ConfigDir empty) a relative path stays relative. Empty stays empty.
std::string ConfigPath(std::string_view path);
// A file the configuration names that the program only reads (area
// templates, help, messages): a relative name beside the configuration
// file first, then where LocateFile looks.
std::string LocateConfigFile(std::string_view name);

int FindSection(std::string_view name);  // first match or -1; remembered
int FindNextSection();                   // next with the remembered name, or -1
void SelectSection(int index);           // <0 or past the table clears
int SelectedSection();
int FindKey(std::string_view name);  // in the selected section, or -1
int FindNextKey();
int GetValueCount(int keyIdx);           // -1 when no such key
int GetValueType(int keyIdx, int n);     // kind of value n (from 1), 0 past a list, -1 no key
ConfigCell GetValue(int keyIdx, int n);  // none when absent

// Kind-tested shortcuts on the selected section: a string value (kind 1,
// non-empty) or an integer value (kind 2); nullopt otherwise.
std::optional<std::string> GetString(int keyIdx, int n = 1);
std::optional<int32_t> GetInt(int keyIdx, int n = 1);
// Select section, find key, fetch value n. These leave the section selected.
std::optional<std::string> ConfigString(std::string_view section, std::string_view key, int n = 1);
std::optional<int32_t> ConfigInt(std::string_view section, std::string_view key, int n = 1);

// Number of used entries of the section table (including keys that stood
// before the first section line).
int SectionTableSize();

// Writes the table in the debug dump format ("SECTION [X] =", keys indented
// by 15 spaces, values as  "text" / number / ??).
void DumpConfig(std::ostream& out);
void DumpConfig();  // to standard output

bool DebugMode();
const std::string& ConfigFileName();

}  // namespace nivra
