#pragma once
// Key bindings: a KeyTable maps 16-bit PC key codes (scan code high byte,
// character low byte) to command codes. The first binding of a key wins, so
// the built-in defaults, inserted first, cannot be overridden by KEY lines.
// Three scopes: MAIN (application HandleEvent), GLOBAL (application
// GetEvent, also inside dialogs), VIEWER (each filelist viewer). The
// event-level TranslateKey lives with the UI (viewer/KeyTranslate.h).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nivra {

struct KeyBinding {
    uint16_t key;
    uint16_t command;
};

struct KeyName {
    const char* name;
    uint16_t code;
};

class KeyTable {
public:
    // Inserts in key order; false (and no change) when the key is bound or
    // either code is 0.
    bool Insert(uint16_t key, uint16_t command);
    // The bound command, 0 when unbound.
    uint16_t Lookup(uint16_t key) const;
    // The command of a key as typed: its own binding, else that of its
    // character alone (a KEY line naming a plain character binds the
    // character whatever scan code the keyboard gives it).
    uint16_t LookupTyped(uint16_t key) const;
    std::size_t Count() const { return bindings_.size(); }
    const std::vector<KeyBinding>& Bindings() const { return bindings_; }

private:
    std::vector<KeyBinding> bindings_;  // sorted by key
};

// Inserts the pairs in order, stopping at a pair whose key is 0.
KeyTable CreateKeyTable(std::span<const KeyBinding> defaults);

// Built-in default lists (each ended by a {0, 0} pair).
std::span<const KeyBinding> MainDefaultKeys();
std::span<const KeyBinding> GlobalDefaultKeys();
std::span<const KeyBinding> ViewerDefaultKeys();

// Adds the [KEYS] KEY lines of the scope (MAIN, GLOBAL, VIEWER; any case).
// A key named by one printable character (Q, +) or by a number below 256
// (113) is that character as typed; a letter binds both its cases.
// Uses and changes the configuration selection.
void LoadKeys(KeyTable& table, std::string_view scope);

// After the VIEWER lines: the main keyboard's + and - select and unselect
// by mask (for keyboards without a keypad), unless a line gave those keys
// or their characters to something else.
void AddViewerFallbackKeys(KeyTable& table);

// The fixed vocabularies (174 key names, 40 command names, upper case).
std::span<const KeyName> KeyNames();
std::span<const KeyName> CommandNames();
// Exact lookup of an upper-case name; 0 when absent.
uint16_t KeyCodeByName(std::string_view name);
uint16_t CommandCodeByName(std::string_view name);

}  // namespace nivra
