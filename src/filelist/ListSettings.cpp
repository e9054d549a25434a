/*
 * Turns configuration keys into the settings a list viewer and its requests work with. The small
 * readers look keys up in whichever section was selected last, so a section has to be selected
 * before they run. ReadViewerSettings fills a fresh TViewerGlobals and then replaces the single
 * shared copy behind Globals(). ApplyListSection later lays the keys of one matching [LIST]
 * section over the settings its caller passes in. The rest settles code pages, installs area
 * templates, names attribute bits and estimates transfer times.
 */
#include "filelist/ListSettings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>

#include "config/Config.h"
#include "config/Strings.h"
#include "filelist/AreaTemplate.h"
#include "filelist/CodePageGuess.h"
#include "filelist/ListStore.h"
#include "filelist/MatchMask.h"

namespace nivra {

// The viewer hands its options word to the store unchanged.
static_assert(loCreateIndex == stoCreateIndex && loEraseList == stoEraseList && loCheckCrc == stoCheckCrc &&
              loEraseIndex == stoEraseIndex);

namespace {

// Attribute names of bits 0..17; bits 18..31 are "a19".."a32".
constexpr std::array<const char*, 18> kAttrNames = {
    "Pvt",  "Cra", "Read", "Sent", "F/A", "Trs", "Orp", "K/S", "Loc",
    "Hold", "???", "FReq", "RRq",  "RRc", "ARq", "URq", "Dir", "Imm",
};

// Built on the first call, so other static initialisers can use it too.
TViewerGlobals& Globals() {
    static TViewerGlobals globals;
    return globals;
}

// A word value of the selected section, upper-cased; nullopt when the key
// is missing or not a string.
std::optional<std::string> WordOf(std::string_view key) {
    auto value = GetString(FindKey(key));
    if (value) UpCaseStr(*value);
    return value;
}

// Only a missing or non-string key keeps `current`; a word other than YES, such as "ON", gives
// false.
bool IsYes(std::string_view key, bool current) {
    auto word = WordOf(key);
    return word ? *word == "YES" : current;
}

// Works on one bit and leaves the others alone: CHECKCRC NO turns 0x05 into 0x01, while a missing
// key leaves 0x05.
void SetOptionBit(uint32_t& options, uint32_t bit, std::string_view key) {
    auto word = WordOf(key);
    if (!word) return;
    if (*word == "YES")
        options |= bit;
    else
        options &= ~bit;
}

// loEraseList has no key here, so it stays as the caller set it.
void ReadStoreOptions(uint32_t& options) {
    SetOptionBit(options, loCreateIndex, "CREATEINDEX");
    SetOptionBit(options, loEraseIndex, "ERASEINDEX");
    SetOptionBit(options, loCheckCrc, "CHECKCRC");
}

// Scans the first address of a key's first value into `addr`; the parts the
// text does not give keep their values.
void ReadAddress(std::string_view key, FtnAddress& addr) {
    auto text = GetString(FindKey(key));
    if (!text) return;
    int pos = 1;
    // The scan runs on a copy, so a text without an address leaves `addr` untouched.
    FtnAddress scanned = addr;
    if (ScanAddress(*text, pos, scanned) != 0) {
        // The name is put back because an address key may change only the address parts; names are
        // set by the callers.
        scanned.Name = addr.Name;
        addr = scanned;
    }
}

// NAMEPOS: a number, or "NO" for -1; other words give `otherWord` (nullopt:
// keep the value).
void ReadNamePos(int32_t& namePos, std::optional<int32_t> otherWord) {
    int key = FindKey("NAMEPOS");
    // The number is tried first; only a value that is not one is read as a word.
    if (auto number = GetInt(key)) {
        namePos = *number;
        return;
    }
    auto word = GetString(key);
    if (!word) return;
    if (UpCaseCopy(*word) == "NO")
        namePos = -1;
    else if (otherWord)
        namePos = *otherWord;
}

// CODEPAGE: a number (866, 437, ...) or a word (KOI8-R, UTF-8, AUTO); an
// unknown value leaves the setting as it was.
void ReadCodePage(std::optional<TCodePage>& page) {
    const int key = FindKey("CODEPAGE");
    if (auto number = GetInt(key)) {
        // The number goes back to text so that ParseCodePage alone decides which pages are known.
        ParseCodePage(std::to_string(*number), page);
        return;
    }
    if (auto word = GetString(key)) ParseCodePage(*word, page);
}

// [FREQ] TO: an address and an optional name as the second value.
void ReadFreqTo(FtnAddress& to) {
    ReadAddress("TO", to);
    int key = FindKey("TO");
    // With an address alone the name set earlier stays.
    if (GetValueCount(key) < 2) return;
    auto name = GetValue(key, 2).str;
    to.Name = name ? CutStr(*name, kMaxAddressName) : std::string("Sysop");
}

// CPS is taken as it stands here, even 0 or less, which DownloadTime answers with all zeros; a
// [LIST] section accepts only a positive one.
void ReadFreqSection(TViewerGlobals& g) {
    TListSettings& d = g.Defaults;
    ReadRequestMode(d.Mode);
    d.Attr |= ReadAttrSetting();
    ReadAddress("ADDRESS", d.From);
    if (auto name = GetString(FindKey("NAME"))) d.From.Name = CutStr(*name, kMaxAddressName);
    d.LongNames = IsYes("LONGNAMES", d.LongNames);
    ReadNamePos(d.NamePos, std::nullopt);
    g.EraseImm = IsYes("ERASEIMM", g.EraseImm);
    ReadStoreOptions(g.StoreOptions);
    if (auto word = WordOf("SHORTADDRESS")) d.ShortAddress = *word == "YES";
    ReadFreqTo(d.To);
    if (auto cps = GetInt(FindKey("CPS"))) d.CPS = *cps;
}

// Whether the [LIST] section at `index` is meant for `listName`.
bool SectionMatches(int index, std::string_view listName) {
    // The section stays selected after the return, and ApplyListKeys reads its keys from it.
    SelectSection(index);
    auto mask = GetString(FindKey("NAME"));
    return MatchMask(listName, mask ? std::string_view(*mask) : std::string_view("+++"));
}

void ApplyListKeys(TListSettings& s, uint32_t& options) {
    if (auto word = WordOf("SHORTADDRESS")) s.ShortAddress = *word == "YES";
    if (auto word = WordOf("LONGNAMES")) s.LongNames = *word == "YES";
    ReadNamePos(s.NamePos, 0);
    if (auto cps = GetInt(FindKey("CPS")); cps && *cps > 0) s.CPS = *cps;
    ReadAddress("ADDRESS", s.From);
    // Without this test a section lacking TO would still trim or replace the name. ReadAddress
    // keeps the name, so what is trimmed here is the inherited one.
    if (FindKey("TO") >= 0) {
        ReadAddress("TO", s.To);
        s.To.Name = Trim(s.To.Name);
        if (s.To.Name.empty()) s.To.Name = "SysOp";
    }
    ReadCodePage(s.CodePage);
    ReadStoreOptions(options);
}

}  // namespace

void ReadRequestMode(TRequestMode& mode, std::string* execTemplate) {
    const int key = FindKey("MODE");
    auto word = WordOf("MODE");
    if (!word) return;
    if (*word == "BINK") {
        mode = TRequestMode::Bink;
    } else if (*word == "EXEC") {
        mode = TRequestMode::Exec;
        // Read again through GetString, not WordOf, so that the command template keeps its case.
        if (auto tpl = GetString(key, 2); tpl && execTemplate != nullptr) *execTemplate = *tpl;
    } else {
        mode = TRequestMode::Netmail;
    }
}

uint32_t ReadAttrSetting() {
    int key = FindKey("ATTR");
    uint32_t attr = 0;
    // Values count from 1. The bits are joined with OR, so order and repeats do not matter: Pvt
    // and Loc give 0x001 | 0x100 = 0x101.
    for (int n = 1; n <= GetValueCount(key); ++n)
        if (auto word = GetString(key, n)) attr |= AttrBitOf(*word);
    return attr;
}

TListSettings::TListSettings() {
    From.Name = "Nivra robot";
    To.Name = "SysOp";
}

// CodePage itself is not changed, so a list set to AUTO is guessed anew the next time.
void ResolveCodePage(TListSettings& settings, std::string_view listBytes) {
    settings.PageGuessed = !settings.CodePage.has_value();
    settings.ShownPage = settings.CodePage ? *settings.CodePage : GuessCodePage(listBytes);
}

ParserSwitches ParserSwitchesFor(const TListSettings& settings) {
    // Under AUTO, Cp866 only fills the place until the store's guess replaces it; the last value
    // asks for that guess.
    return ParserSwitches{settings.ShortAddress, settings.LongNames, settings.NamePos,
                          settings.CodePage.value_or(TCodePage::Cp866), !settings.CodePage.has_value()};
}

void TakeStorePage(TListSettings& settings, TCodePage storePage) {
    settings.PageGuessed = !settings.CodePage.has_value();
    settings.ShownPage = storePage;
}

const TViewerGlobals& ViewerGlobals() { return Globals(); }

void SetViewerGlobals(const TViewerGlobals& globals) { Globals() = globals; }

void ReadViewerSettings() {
    // Starting from a new object brings keys since removed from the configuration back to their
    // defaults.
    TViewerGlobals g;
    int freq = FindSection("[FREQ]");
    if (freq >= 0) {
        SelectSection(freq);
        ReadFreqSection(g);
    }
    if (auto tpl = ConfigString("[DIRECTORY]", "AREATPL")) g.AreaTemplateFile = *tpl;
    SelectSection(FindSection("[INTERFACE]"));
    g.AreaUp = IsYes("AREAUP", false);
    g.SearchUp = IsYes("SEARCHUP", false);
    // The default code page comes from [INTERFACE], selected above, not from [FREQ].
    ReadCodePage(g.Defaults.CodePage);
    // Assigned in place, so references handed out by ViewerGlobals() stay valid and show the new
    // values.
    Globals() = g;
}

bool InstallAreaTemplates(std::string* why) {
    const std::string& name = ViewerGlobals().AreaTemplateFile;
    std::unique_ptr<TAreaTemplates> table;
    if (!name.empty()) {
        const std::string path = LocateConfigFile(name);
        std::string reason;
        table = LoadTemplates(path, &reason);
        if (!table && why != nullptr) *why = "AREATPL " + path + ": " + reason;
    }
    // Noted before the move, which leaves `table` null. A null table is installed as well,
    // replacing an earlier one.
    const bool loaded = table != nullptr;
    SetAreaTemplates(std::move(table));
    return loaded;
}

int ApplyListSection(TListSettings& settings, uint32_t& options, std::string_view listName) {
    // The first match ends the loop, so a section with a broad mask hides the later ones.
    for (int index = FindSection("[LIST]"); index >= 0; index = FindNextSection()) {
        if (!SectionMatches(index, listName)) continue;
        ApplyListKeys(settings, options);
        return index;
    }
    return -1;
}

// Both sides are upper-cased, so "a19" and "A19" both give bit 18, 0x40000.
uint32_t AttrBitOf(std::string_view word) {
    std::string upper = UpCaseCopy(word);
    for (int bit = 0; bit < 32; ++bit)
        if (UpCaseCopy(AttrName(bit)) == upper) return uint32_t{1} << bit;
    return 0;
}

std::string AttrName(int bit) {
    if (bit < 0 || bit > 31) return {};
    if (bit < static_cast<int>(kAttrNames.size())) return kAttrNames[static_cast<std::size_t>(bit)];
    // These names count from 1, so bit 18 is "a19".
    return "a" + std::to_string(bit + 1);
}

TDownloadTime DownloadTime(int64_t bytes, int32_t speed) {
    if (speed <= 0) return {};
    const int64_t t = bytes / speed;
    // Capped before narrowing to 32 bits; minutes and seconds still come from the full time. For
    // example, 5000000 bytes at 1400 take 3571 seconds: 0 hours, 59 minutes, 31 seconds.
    const int64_t hours = std::min<int64_t>(t / 3600, INT32_MAX);
    return {static_cast<int32_t>(hours), static_cast<int32_t>((t / 60) % 60), static_cast<int32_t>(t % 60)};
}

}  // namespace nivra
