/*
 * Binds key codes to command codes and translates the names that the configuration uses for both.
 * CreateKeyTable fills a table from one of the default lists, LoadKeys adds the KEY lines of one
 * scope, and AddViewerFallbackKeys adds two keys where a lookup still finds nothing. Insert does
 * not replace a binding, so the order of these calls decides which command a key gets. Code 0
 * means "none" throughout, for keys as for commands.
 */
#include "config/KeyTable.h"

#include <algorithm>
#include <array>
#include <string>

#include "config/Commands.h"
#include "config/Config.h"
#include "config/Strings.h"

namespace nivra {

namespace {

constexpr std::size_t kMaxScopeLen = 20;

// Scan codes of the letters A..Z on the PC keyboard.
constexpr std::array<uint16_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// The high byte is the scan code and the low byte the character, if there is one: ENTER is 0x1C0D.
// Lookups compare exactly after upper-casing the user's word, so names here must be in capitals,
// and both spellings, GRAY and GREY, count as written.
constexpr KeyName kFixedKeys[] = {
    {"ALT-0", 0x8100},        {"ALT-MINUS", 0x8200},     {"ALT-EQUAL", 0x8300},
    {"F11", 0x8500},          {"F12", 0x8600},           {"SHIFT-F11", 0x8700},
    {"SHIFT-F12", 0x8800},    {"CTRL-F11", 0x8900},      {"CTRL-F12", 0x8A00},
    {"ALT-F11", 0x8B00},      {"ALT-F12", 0x8C00},       {"HOME", 0x4700},
    {"UP", 0x4800},           {"PGUP", 0x4900},          {"GRAYMINUS", 0x4A2D},
    {"LEFT", 0x4B00},         {"CENTER", 0x4C00},        {"RIGHT", 0x4D00},
    {"GRAYPLUS", 0x4E2B},     {"END", 0x4F00},           {"DOWN", 0x5000},
    {"PGDN", 0x5100},         {"INS", 0x5200},           {"DEL", 0x5300},
    {"CTRL-PRTSC", 0x7200},   {"CTRL-LEFT", 0x7300},     {"CTRL-RIGHT", 0x7400},
    {"CTRL-END", 0x7500},     {"CTRL-PGDN", 0x7600},     {"CTRL-HOME", 0x7700},
    {"CTRL-PGUP", 0x8400},    {"CTRL-UP", 0x8D00},       {"CTRL-MINUS", 0x8E00},
    {"CTRL-CENTER", 0x8F00},  {"CTRL-GREYPLUS", 0x9000}, {"CTRL-DOWN", 0x9100},
    {"CTRL-TAB", 0x9400},     {"ALT-HOME", 0x9700},      {"ALT-UP", 0x9800},
    {"ALT-PGUP", 0x9900},     {"ALT-LEFT", 0x9B00},      {"ALT-RIGHT", 0x9D00},
    {"ALT-END", 0x9F00},      {"ALT-DOWN", 0xA000},      {"ALT-PGDN", 0xA100},
    {"ALT-INS", 0xA200},      {"ALT-DEL", 0xA300},       {"ALT-TAB", 0xA500},
    {"ESC", 0x011B},          {"ALT-ESC", 0x0100},       {"ALT-SPACE", 0x0200},
    {"CTRL-INS", 0x0400},     {"SHIFT-INS", 0x0500},     {"CTRL-DEL", 0x0600},
    {"SHIFT-DEL", 0x0700},    {"ALT-BACK", 0x0800},      {"BACK", 0x0E08},
    {"CTRL-BACK", 0x0E7F},    {"SHIFT-TAB", 0x0F00},     {"TAB", 0x0F09},
    {"ENTER", 0x1C0D},        {"CTRL-ENTER", 0x1C0A},    {"ALT-LFTBRACK", 0x1A00},
    {"ALT-RGTBRACK", 0x1B00}, {"ALT-SEMICOLON", 0x2700}, {"ALT-QUOTE", 0x2800},
    {"ALT-OPQUOTE", 0x2900},  {"ALT-BACKSLASH", 0x2B00}, {"ALT-COMMA", 0x3300},
    {"ALT-PERIOD", 0x3400},   {"ALT-SLASH", 0x3500},     {"ALT-GREYAST", 0x3700},
    {"ALT-GRAYPLUS", 0x4E00},
};

// HOME and END are also key names; that does no harm, since keys and commands are looked up in
// separate tables.
constexpr KeyName kCommandNames[] = {
    {"FILEOPEN", ui::cmFileOpen},
    {"CHANGEDIR", ui::cmChangeDir},
    {"READCONFIG", cmReadConfig},
    {"EXIT", ui::cmQuit},
    {"FREQLIST", cmFreqList},
    {"FREQMANUAL", cmFreqManual},
    {"FREQCREATE", cmFreqCreate},
    {"FREQDELETE", cmFreqDelete},
    {"AREAPREV", cmPrevArea},
    {"AREANEXT", cmNextArea},
    {"AREALIST", cmAreaList},
    {"SEARCH", cmFindText},
    {"SEARCHNEXT", cmSearchAgain},
    {"SEARCHPREV", cmSearchBack},
    {"WINCLOSE", ui::cmClose},
    {"LINEUP", cmLineUp},
    {"LINEDOWN", cmLineDown},
    {"PAGEUP", cmPageUp},
    {"PAGEDOWN", cmPageDown},
    {"HELP", cmContextHelp},
    {"WINSIZEMOVE", ui::cmResize},
    {"WINZOOM", ui::cmZoom},
    {"WINNEXT", ui::cmNext},
    {"WINTILE", ui::cmTile},
    {"WINCASCADE", ui::cmCascade},
    {"MENU", ui::cmMenu},
    {"ABOUT", cmAbout},
    {"INFO", cmFileInfo},
    {"SETCPS", cmSetCPS},
    {"SETTO", cmSetTo},
    {"SETFROM", cmSetFrom},
    {"GOTOLINE", cmGoToLine},
    {"SELECTMASK", cmSelectMask},
    {"DESELECTMASK", cmDeSelectMask},
    {"TAGFILE", cmTagFile},
    {"HOME", cmHome},
    {"END", cmEnd},
    {"SCROLLRIGHT", cmScrollRight},
    {"SCROLLLEFT", cmScrollLeft},
    {"PREVHELP", cmPrevHelp},
    {"SEARCHALL", cmSearchAll},
    {"NODEINFO", cmNodeInfo},
    {"NEWNEXT", cmNextNew},
    {"NEWPREV", cmPrevNew},
    {"NEWSELECT", cmSelectNew},
    {"NEWFILES", cmNewFiles},
    {"REQUESTS", cmRequests},
    {"FILTER", cmFilter},
    {"FILTERCLEAR", cmClearFilter},
};

// The generated families (letters, function keys, Alt digits) and the
// fixed names, with stable storage for the names KeyName points at.
struct KeyNameTable {
    // storage and codes run in parallel: the same index gives a name and its code.
    std::vector<std::string> storage;
    std::vector<uint16_t> codes;
    // These entries point into storage, so a copy of the whole table would still refer to the
    // original's strings.
    std::vector<KeyName> names;

    KeyNameTable() {
        for (std::size_t i = 0; i < 26; ++i) {
            const std::string letter(1, static_cast<char>('A' + i));
            // The low byte is the control character, 1 for A. For R, i is 17 and the scan code
            // 0x13, which gives 0x1312, the code in kMainDefaults.
            Add("CTRL-" + letter, static_cast<uint16_t>(kLetterScan[i] * 256 + i + 1));
            Add("ALT-" + letter, static_cast<uint16_t>(kLetterScan[i] * 256));
        }
        // The two arrays share one index and must stay in step. SHIFT-F7 is 0x5400 + 6 * 0x100 =
        // 0x5A00, the same as kShiftF7.
        const char* prefixes[] = {"", "SHIFT-", "CTRL-", "ALT-"};
        const uint16_t bases[] = {0x3B00, 0x5400, 0x5E00, 0x6800};
        for (int p = 0; p < 4; ++p)
            for (int f = 1; f <= 10; ++f)
                Add(std::string(prefixes[p]) + "F" + std::to_string(f),
                    static_cast<uint16_t>(bases[p] + (f - 1) * 0x100));
        // The run ends with ALT-9 at 0x8000; ALT-0 comes after it and stands in kFixedKeys.
        for (int d = 1; d <= 9; ++d)
            Add("ALT-" + std::to_string(d), static_cast<uint16_t>(0x7800 + (d - 1) * 0x100));
        for (const KeyName& k : kFixedKeys) Add(k.name, k.code);
        // Pointers are taken only once storage no longer grows.
        for (std::size_t i = 0; i < storage.size(); ++i) names.push_back({storage[i].c_str(), codes[i]});
    }

    void Add(std::string name, uint16_t code) {
        storage.push_back(std::move(name));
        codes.push_back(code);
    }
};

const KeyNameTable& KeyNameData() {
    // Built on the first call and kept until exit, so spans from KeyNames stay valid while the
    // program runs.
    static const KeyNameTable table;
    return table;
}

// A linear search where the first equal name wins. As 0 reports an unknown name, no entry can use
// it as its code.
uint16_t CodeByName(std::span<const KeyName> table, std::string_view name) {
    for (const KeyName& k : table)
        if (name == k.name) return k.code;
    return 0;
}

// These repeat codes that the name table generates and must agree with it, or a default would sit
// on another key than its name says.
constexpr uint16_t kF1 = 0x3B00, kF3 = 0x3D00, kF5 = 0x3F00, kF6 = 0x4000, kF7 = 0x4100, kF10 = 0x4400;
constexpr uint16_t kAltF1 = 0x6800, kAltF3 = 0x6A00, kAltF7 = 0x6E00, kCtrlF5 = 0x6200, kCtrlF7 = 0x6400;
constexpr uint16_t kShiftF7 = 0x5A00, kShiftF10 = 0x5D00, kAltX = 0x2D00, kSpace = 0x3920;

// The zero pair ends the list: CreateKeyTable stops there, so a binding placed after it would not
// be loaded.
constexpr KeyBinding kMainDefaults[] = {
    {kF3, ui::cmFileOpen},   {kAltF3, ui::cmClose},  {0x1312 /* CTRL-R */, cmReadConfig},
    {kF5, ui::cmZoom},       {kF6, ui::cmNext},      {kAltX, ui::cmQuit},
    {kCtrlF5, ui::cmResize}, {kF10, ui::cmMenu},     {kF1, cmContextHelp},
    {kAltF1, cmPrevHelp},    {kCtrlF7, cmSearchAll}, {0, 0},
};

constexpr KeyBinding kGlobalDefaults[] = {
    {kAltF3, ui::cmClose}, {kF5, ui::cmZoom},    {kCtrlF5, ui::cmResize},
    {kF1, cmContextHelp},  {kAltF1, cmPrevHelp}, {0, 0},
};

// Keys are unique but commands are not: HOME and CTRL-PGUP both give cmHome. An entry below 0x100
// stands for a character, found by LookupTyped whatever scan code comes with it.
constexpr KeyBinding kViewerDefaults[] = {
    {0x4D00 /* RIGHT */, cmNextArea},
    {0x4B00 /* LEFT */, cmPrevArea},
    {0x1E01 /* CTRL-A */, cmAreaList},
    {kSpace, cmTagFile},
    {0x4A2D /* GRAYMINUS */, cmDeSelectMask},
    {0x4E2B /* GRAYPLUS */, cmSelectMask},
    {0x1414 /* CTRL-T */, cmSetTo},
    {0x2106 /* CTRL-F */, cmSetFrom},
    {0x2E03 /* CTRL-C */, cmSetCPS},
    {kF7, cmFindText},
    {kShiftF7, cmSearchAgain},
    {kAltF7, cmSearchBack},
    {kShiftF10, cmFileInfo},
    {0x4700 /* HOME */, cmHome},
    {0x4F00 /* END */, cmEnd},
    {0x4900 /* PGUP */, cmPageUp},
    {0x5100 /* PGDN */, cmPageDown},
    {0x4800 /* UP */, cmLineUp},
    {0x5000 /* DOWN */, cmLineDown},
    {0x8400 /* CTRL-PGUP */, cmHome},
    {0x7600 /* CTRL-PGDN */, cmEnd},
    {0x310E /* CTRL-N */, cmNextNew},
    {0x1910 /* CTRL-P */, cmPrevNew},
    // & as in less; Ctrl+L stays the program's redraw.
    {0x0026 /* & */, cmFilter},
    {0x1615 /* CTRL-U */, cmClearFilter},
    {0, 0},
};

// A KEY value naming a key or command: a string by name, an integer by its
// low 16 bits; anything else 0.
uint16_t KeyValue(int keyIdx, int n, std::span<const KeyName> names) {
    int kind = GetValueType(keyIdx, n);
    ConfigCell cell = GetValue(keyIdx, n);
    // A string cell without text fails this test and the next one, and so yields 0.
    if (kind == vkString && cell.str) return CodeByName(names, UpCaseCopy(*cell.str));
    // 65536 has no low bits left and becomes 0, which LoadKeys treats as unknown; -1 becomes
    // 0xFFFF.
    if (kind == vkInteger) return static_cast<uint16_t>(static_cast<uint32_t>(cell.num) & 0xFFFFu);
    return 0;
}

// The key of a KEY line: a key name, one printable character, or a
// number (below 256 a character as typed).
uint16_t KeyOfLine(int keyIdx) {
    // A single character has to be a string value to get here as itself. A bare 5 is classified as
    // an integer and means code 5, not the character "5".
    if (GetValueType(keyIdx, 2) == vkString) {
        const ConfigCell cell = GetValue(keyIdx, 2);
        if (cell.str && cell.str->size() == 1) {
            const auto ch = static_cast<uint8_t>((*cell.str)[0]);
            // Other single characters go on to the name search, where no name is that short, and
            // give 0.
            if (ch > 0x20 && ch < 0x7F) return ch;
        }
    }
    return KeyValue(keyIdx, 2, KeyNames());
}

}  // namespace

// Returns false and changes nothing for a zero key, a zero command or a key already bound, so the
// first binding stays. The new one goes in at its sorted place, which both binary searches rely
// on.
bool KeyTable::Insert(uint16_t key, uint16_t command) {
    if (key == 0 || command == 0) return false;
    auto it = std::lower_bound(bindings_.begin(), bindings_.end(), key,
                               [](const KeyBinding& b, uint16_t k) { return b.key < k; });
    if (it != bindings_.end() && it->key == key) return false;
    // Kept as an index because reserve may move the elements and leave the iterator invalid.
    const auto at = it - bindings_.begin();
    // Grows by 16 bindings at a time, as a small table should.
    if (bindings_.size() == bindings_.capacity()) bindings_.reserve(bindings_.size() + 16);
    bindings_.insert(bindings_.begin() + at, KeyBinding{key, command});
    return true;
}

// The full code goes first, so a binding with a scan code beats one for the bare character. If "&"
// arrives as 0x0826, that is looked up, then 0x26.
uint16_t KeyTable::LookupTyped(uint16_t key) const {
    if (const uint16_t command = Lookup(key); command != 0) return command;
    const uint8_t ch = static_cast<uint8_t>(key & 0xFF);
    // Function keys such as F5 (0x3F00) have no character, and control codes and 0x7F are not
    // printable, so these get no second try. A code up to 0xFF has already been looked up as it
    // is.
    if (key > 0xFF && ch >= 0x20 && ch != 0x7F) return Lookup(ch);
    return 0;
}

uint16_t KeyTable::Lookup(uint16_t key) const {
    auto it = std::lower_bound(bindings_.begin(), bindings_.end(), key,
                               [](const KeyBinding& b, uint16_t k) { return b.key < k; });
    // Insert refuses command 0, so a 0 from here can only mean that the key is not bound.
    return (it != bindings_.end() && it->key == key) ? it->command : 0;
}

KeyTable CreateKeyTable(std::span<const KeyBinding> defaults) {
    KeyTable table;
    for (const KeyBinding& b : defaults) {
        if (b.key == 0) break;
        table.Insert(b.key, b.command);
    }
    return table;
}

std::span<const KeyBinding> MainDefaultKeys() { return kMainDefaults; }
std::span<const KeyBinding> GlobalDefaultKeys() { return kGlobalDefaults; }
std::span<const KeyBinding> ViewerDefaultKeys() { return kViewerDefaults; }

std::span<const KeyName> KeyNames() { return KeyNameData().names; }
std::span<const KeyName> CommandNames() { return kCommandNames; }
// Unlike KeyValue, these two do not change case: the caller has to pass the name in capitals.
uint16_t KeyCodeByName(std::string_view name) { return CodeByName(KeyNames(), name); }
uint16_t CommandCodeByName(std::string_view name) { return CodeByName(CommandNames(), name); }

void AddViewerFallbackKeys(KeyTable& table) {
    constexpr KeyBinding kFallbacks[] = {{0x0D2B /* + */, cmSelectMask}, {0x0C2D /* - */, cmDeSelectMask}};
    // LookupTyped also sees a binding for the plain character, so a user's "+" at 0x2B keeps the
    // fallback out. Call this after LoadKeys: a fallback already at 0x0D2B would be found before
    // that 0x2B.
    for (const KeyBinding& b : kFallbacks)
        if (table.LookupTyped(b.key) == 0) table.Insert(b.key, b.command);
}

void LoadKeys(KeyTable& table, std::string_view scope) {
    const int section = FindSection("[KEYS]");
    // Without the section the table stays as it was.
    if (section < 0) return;
    SelectSection(section);
    const std::string wanted = UpCaseCopy(CutStr(scope, kMaxScopeLen));
    // FindNextKey takes no position, so it depends on the search begun by FindKey; do not start
    // another search inside the loop.
    for (int k = FindKey("KEY"); k >= 0; k = FindNextKey()) {
        // The three values are scope, key and command, as in "KEY scope F5 WINZOOM". Lines of
        // another shape or scope are passed over without a message.
        if (GetValueCount(k) != 3 || GetValueType(k, 1) != vkString) continue;
        ConfigCell first = GetValue(k, 1);
        if (!first.str || UpCaseCopy(*first.str) != wanted) continue;
        const uint16_t key = KeyOfLine(k);
        const uint16_t command = KeyValue(k, 3, CommandNames());
        if (key == 0 || command == 0) continue;
        // The result is ignored: of two lines for one key the first counts, and a default already
        // in the table also stays.
        table.Insert(key, command);
        // A letter written as a letter is the key, either case; as a
        // number it is that one character.
        const bool named = GetValueType(k, 2) == vkString;
        // The bit 0x20 separates the cases: "Q" (0x51) also binds "q" (0x71). Named keys such as
        // CTRL-A lie above 0xFF and are not touched. The number 65 binds only "A".
        if (named && key >= 'A' && key <= 'Z') table.Insert(static_cast<uint16_t>(key | 0x20), command);
        if (named && key >= 'a' && key <= 'z') table.Insert(static_cast<uint16_t>(key & ~0x20), command);
    }
}

}  // namespace nivra
