#pragma once
// Text search over a list's lines: the model behind the viewer's "Search"
// dialog, "search again" and "search back".
//
// A line's hit is the first occurrence of the pattern in the parts of the
// line searched: on a file entry the name holds occurrences that start
// before the size column - 1, the rest those that start at or after the
// size column (columns as the line's record holds them, whichever build
// wrote it); a search of the rest alone passes over an occurrence in the
// name. On other lines only the "comments" scope hits. A hit on the
// focused line is passed over.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CodePages.h"

namespace nivra {

class TSearchRegex;

// The dialog's data record, in the order of its controls.
struct TSearchRec {
    enum : int { kBackward = 0, kForward = 1 };
    enum : int { kEntireScope = 0, kFromCursor = 1 };
    enum : int { kNames = 1, kComments = 2 };                      // where
    enum : int { kCaseSensitive = 1, kAllAreas = 2, kRegex = 4 };  // options

    std::string text;  // at most 80 characters
    // Characters of text cp866 lacks (text holds their ASCII stand-ins):
    // index in text, character; typed in the dialog for lists in other pages.
    std::vector<std::pair<int, char32_t>> wide;
    int direction = kForward;
    int scope = kFromCursor;
    int where = kNames | kComments;
    int options = 0;
};

// Initial text of a viewer's first search, for a draw from 0..999.
const char* InitialSearchText(int draw);

// What the search needs of one line: its raw text, its type/flags byte
// (record byte 0) and its size column (record byte 9) as stored.
struct TSearchLine {
    std::string_view text;
    std::uint8_t typeFlags = 0;
    std::uint8_t sizeCol = 0;
};

// Lines by number, 0..LineCount()-1. A returned text view must stay valid
// until the next call.
class TSearchSource {
public:
    virtual ~TSearchSource() = default;
    virtual std::int32_t LineCount() const = 0;
    virtual TSearchLine Line(std::int32_t n) const = 0;
};

// Result: 1-based column of the hit in the raw text and its line; (-1, -1)
// when nothing was found.
struct TSearchHit {
    int column = -1;
    std::int32_t line = -1;
    bool Found() const { return line >= 0; }
};

// The pattern, folded once unless case sensitive. Find is a first-occurrence
// search without per-line copies. `text` is in the list's code page `page`
// (see Cp866ToPage, Utf8ToPage); code page 866 folds by the system case
// table, the other single-byte pages by their own letters, and UTF-8
// compares character by character (UnicodeUpper), so a hit never starts or
// ends inside a character.
class TSearchPattern {
public:
    TSearchPattern(std::string_view text, bool caseSensitive, TCodePage page = TCodePage::Cp866);
    // A pattern that never matches (text with characters the list's page
    // lacks).
    static TSearchPattern Never();
    // A regular expression (SearchRegex.h), `utf8` whatever the list's
    // page; Never() with `error` set when it does not compile.
    static TSearchPattern Regex(std::string_view utf8, bool caseSensitive, TCodePage page,
                                std::string& error);
    bool IsRegex() const { return regex_ != nullptr; }
    // What every line with an occurrence holds: the pattern itself, the
    // literal an expression requires (RequiredLiteral), or nullptr for an
    // expression without one. A text without it has no occurrence.
    const TSearchPattern* Required() const { return regex_ ? required_.get() : this; }
    // A line took the expression past the engine's limits: the search
    // stopped there and says so.
    bool LimitHit() const;
    // 1-based position of the first occurrence that starts at or after
    // byte `from`, 0 when absent or empty.
    int Find(std::string_view line, std::size_t from = 0) const;
    bool Empty() const { return pattern_.empty() && !regex_; }
    // Non-empty ASCII: such a pattern finds the same in every page (their
    // ASCII letters fold alike, and no other letter folds onto one), so a
    // list's page need not be known to search its bytes.
    bool AsciiOnly() const;
    // A regular expression has no length: its required literal's, else 1.
    std::size_t Length() const { return regex_ ? (required_ ? required_->Length() : 1) : pattern_.size(); }
    // The first position in [from, last] at which an occurrence may start
    // (nullptr: none); an occurrence there must still be checked, and
    // reads reach up to last + Length() - 1. Every real occurrence is a
    // candidate, so a stretch without one holds no occurrence. For an
    // expression: where its required literal stands (the line holding it
    // is the one to match), or every position.
    const char* Candidate(const char* from, const char* last) const;

    using FoldTable = std::array<unsigned char, 256>;

    // A byte of the pattern and the bytes a line may hold there.
    struct TAnchor {
        std::size_t at = 0;
        std::array<unsigned char, 4> forms{};
        int count = 0;
    };

private:
    void ChooseAnchors();
    bool MatchesAt(std::string_view line, std::size_t start) const;
    bool Utf8MatchesAt(std::string_view line, std::size_t start) const;

    std::string pattern_;  // folded unless caseSensitive_
    bool caseSensitive_;
    bool utf8Fold_ = false;  // UTF-8, case-blind: by character
    const FoldTable* fold_;
    // Two bytes of the pattern with at most four forms each; without
    // them (filtered_ false) every position is a candidate.
    TAnchor first_, second_;
    bool filtered_ = false;
    std::shared_ptr<const TSearchRegex> regex_;
    std::shared_ptr<const TSearchPattern> required_;  // of an expression
};

// The search text of the viewer's dialog (code page 866, with `wide` for
// the characters it lacks) as a pattern for a list in `page`.
TSearchPattern PatternForList(std::string_view cp866Text, bool caseSensitive, TCodePage page,
                              const std::vector<std::pair<int, char32_t>>& wide = {});

// The pattern of a search record for a list in `page`: the text as
// PatternForList takes it, or as a regular expression (TSearchRec::kRegex);
// an expression that does not compile gives Never() and `error`.
TSearchPattern PatternForRec(const TSearchRec& rec, TCodePage page, std::string* error = nullptr);

// The 1-based column of `line`'s hit for a search of `where`
// (TSearchRec::where), 0 when the line is no hit.
int FindInLine(const TSearchPattern& pattern, int where, const TSearchLine& line);

// Walks from `start` in the given direction; `where` is TSearchRec::where;
// a hit on `skipLine` is passed over (-1: none).
TSearchHit FindFrom(const TSearchPattern& pattern, int where, const TSearchSource& source, std::int32_t start,
                    bool forward, std::int32_t skipLine);

// Where FindLine starts in a list of `count` lines.
std::int32_t SearchStart(const TSearchRec& rec, std::int32_t count, std::int32_t focused);

// The viewer's FindLine: start at the focused line (from cursor) or at the
// first / last line (entire scope); the focused line's own hit is skipped.
// rec.text is code page 866, the list's lines are in `page`.
TSearchHit FindLine(const TSearchRec& rec, const TSearchSource& source, std::int32_t focused,
                    TCodePage page = TCodePage::Cp866);

}  // namespace nivra
