#pragma once
// Regular expressions (PCRE2) for the search: one compiled pattern shared
// by every thread that searches with it.
//
// Patterns are UTF-8 and matched by character with Unicode properties, so
// a case-blind pattern folds every letter of every page. A UTF-8 list is
// matched as it stands (malformed bytes never match a character); a line
// in a single-byte page is matched as its UTF-8 form and the offsets are
// taken back to its bytes, so columns stay those of the list.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CodePages.h"

namespace nivra {

class TSearchRegex {
public:
    // Null with `error` set ("... at position N", 1-based, in characters)
    // when the pattern does not compile.
    static std::shared_ptr<const TSearchRegex> Compile(std::string_view utf8, bool caseSensitive,
                                                       TCodePage page, std::string& error);
    ~TSearchRegex();
    TSearchRegex(const TSearchRegex&) = delete;
    TSearchRegex& operator=(const TSearchRegex&) = delete;

    // 1-based byte position of the first match starting at or after byte
    // `from`, 0 when none. Once a line has taken the engine past its
    // limits every further call answers 0 at once (LimitHit()).
    int Find(std::string_view line, std::size_t from) const;
    bool LimitHit() const { return limitHit_.load(std::memory_order_relaxed); }

private:
    TSearchRegex() = default;
    int Match(std::string_view subject, std::size_t from) const;

    void* code_ = nullptr;     // pcre2_code_8
    void* context_ = nullptr;  // pcre2_match_context_8
    TCodePage page_ = TCodePage::Cp866;
    bool jit_ = false;
    mutable std::atomic<bool> limitHit_{false};
};

// A run of plain ASCII characters that every line holding a match of the
// expression holds, for a skip loop to find the lines worth matching: the
// longest one the pattern's top level spells out, "" when there is none
// of two characters or more (an alternative at the top, option settings,
// escapes that take arguments). Case-blind, k and s never belong to it:
// their Kelvin and long-s forms match them but are no ASCII.
std::string RequiredLiteral(std::string_view utf8, bool caseSensitive);

// The viewer dialog's text (code page 866, `wide` for the characters it
// lacks) as UTF-8, for a regular expression.
std::string DialogTextToUtf8(std::string_view cp866, const std::vector<std::pair<int, char32_t>>& wide);

// What the search says when a pattern ran into the engine's limits.
extern const char* const kRegexLimitMessage;

}  // namespace nivra
