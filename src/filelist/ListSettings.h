#pragma once
// Request settings of one shown list, the viewer unit's global defaults read
// from the configuration, and the per-list [LIST] overrides.
//
// Every viewer copies the global defaults when it is created and then applies
// the first [LIST] section whose NAME matches its file name; a later
// cmReadConfig only changes viewers created afterwards. The freq manager
// receives a viewer's TListSettings whole through cmGetListSettings.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "filelist/EntryParser.h"
#include "ftn/FtnAddress.h"
#include "platform/CodePages.h"

namespace nivra {

// How freqs are written ([FREQ] MODE): netmail messages, requests in a
// Binkley-style outbound, or an external command. The numbers are the ones
// the request trace and the list macro ~MF speak of.
enum class TRequestMode : int32_t { Netmail = 1, Bink = 2, Exec = 3 };

// The one reader of [FREQ] MODE, over the selected section: its first value
// (case ignored) and, for EXEC, the command template as the second value
// into *execTemplate. A missing key leaves both alone; any other word gives
// netmail.
void ReadRequestMode(TRequestMode& mode, std::string* execTemplate = nullptr);

// Bits of the store options word that the viewer hands to its TListStore.
enum : uint32_t {
    loCreateIndex = 0x01,  // CREATEINDEX
    loEraseList = 0x02,    // erase a temporary (extracted) list after reading
    loCheckCrc = 0x04,     // CHECKCRC
    loEraseIndex = 0x08,   // ERASEINDEX
};

// Default-constructed settings are the built-in defaults, before any
// configuration is read.
struct TListSettings {
    TListSettings();

    TRequestMode Mode = TRequestMode::Netmail;
    FtnAddress From;           // own address; name "Nivra robot" by default
    bool ShortAddress = true;  // parser accepts addresses without zone
    bool LongNames = false;    // file names may contain blanks
    int32_t NamePos = 0;       // column of the file name; -1 means "NO"
    FtnAddress To;             // board address; name "SysOp" by default
    uint32_t Attr = 0;         // netmail attribute bits of every request
    int32_t CPS = 1400;        // characters per second; <= 0 means "unknown"
    // CODEPAGE: the list's code page; nullopt is AUTO (guessed at load).
    std::optional<TCodePage> CodePage;
    // The page the list is shown and searched in once loaded, and whether
    // the guess chose it (ResolveCodePage).
    TCodePage ShownPage = TCodePage::Cp866;
    bool PageGuessed = false;
};

// Settles ShownPage: the CODEPAGE setting when it names a page, else the
// guess over the list's bytes.
void ResolveCodePage(TListSettings& settings, std::string_view listBytes);

// The parser switches of a list under `settings`: its CODEPAGE, or the
// guess the store makes at load (AUTO), decides which bytes are letters of
// a file name.
ParserSwitches ParserSwitchesFor(const TListSettings& settings);
// Settles ShownPage with the page the store loaded the list in.
void TakeStorePage(TListSettings& settings, TCodePage storePage);

// Global settings of the viewer unit: the request defaults and the few
// [DIRECTORY]/[INTERFACE] keys the viewer reads.
struct TViewerGlobals {
    TListSettings Defaults;
    uint32_t StoreOptions = 0;     // lo* bits; all clear by default
    bool EraseImm = false;         // [FREQ] ERASEIMM
    bool AreaUp = false;           // [INTERFACE] AREAUP
    bool SearchUp = false;         // [INTERFACE] SEARCHUP
    std::string AreaTemplateFile;  // [DIRECTORY] AREATPL; empty: none
    // Lists of at least this many bytes open from a preview of their first
    // lines while the rest loads; below it a list loads in a few
    // milliseconds. No configuration key sets it.
    std::size_t PreviewFrom = std::size_t{4} << 20;
};

// The current global settings (built-in defaults until the first read).
const TViewerGlobals& ViewerGlobals();
// Replaces them; only tests do (ReadViewerSettings sets them itself).
void SetViewerGlobals(const TViewerGlobals& globals);

// Resets every global to its built-in default and reads [FREQ],
// [DIRECTORY] AREATPL and [INTERFACE] AREAUP/SEARCHUP through the
// configuration lookup. Called at start-up and on every cmReadConfig.
// Leaves the configuration's section selection changed.
void ReadViewerSettings();

// Loads the area template file named by AREATPL (looked up like the
// configuration file) and installs it as the program-wide table. Without a
// name or with an unreadable file no table is installed, so lists load
// without areas; for an unreadable one `why` receives "AREATPL PATH:
// reason" (it is left alone otherwise). Called once at start-up, after
// ReadViewerSettings.
bool InstallAreaTemplates(std::string* why = nullptr);

// Applies the first [LIST] section whose NAME mask (or "+++" when NAME is
// missing) matches `listName` (base name and extension, case-sensitive) to
// `settings` and `options`. Returns the section's index in the
// configuration table, or -1 when no section matched (nothing changed).
int ApplyListSection(TListSettings& settings, uint32_t& options, std::string_view listName);

// The one reader of ATTR, over the selected section: the bits its words
// name (AttrBitOf), unknown words none.
uint32_t ReadAttrSetting();

// Netmail attribute names for ATTR: bit 0 "Pvt" ... bit 17 "Imm", then
// "a19" .. "a32" for bits 18 .. 31. Compared ignoring case; 0 when unknown.
uint32_t AttrBitOf(std::string_view word);
// The name of attribute bit `bit` (0..31); empty outside that range.
std::string AttrName(int bit);

struct TDownloadTime {
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    bool operator==(const TDownloadTime&) const = default;
};

// Estimated transfer time of `bytes` at `speed` characters per second;
// all zero when the speed is 0 or less (an unset or bad CPS). Sizes are
// 64-bit (an entry may be 2 GiB and more); the hours stop at 2^31 - 1.
TDownloadTime DownloadTime(int64_t bytes, int32_t speed);

}  // namespace nivra
