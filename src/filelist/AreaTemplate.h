#pragma once
// Area templates: the operator's descriptions of the headers that introduce
// file areas in board lists, read once from the file named by
// [DIRECTORY] AREATPL.
//
// File layout: lines before the first "[TEMPLATE" line (upper-cased test) are
// ignored; "[TEMPLATE name]" starts a template whose name is the rest of the
// line from its first space (at most 50 characters, one "]" removed); the
// following lines, kept byte for byte, are its pattern lines (the first 15);
// a line containing "[END" (upper-cased test) ends it; a new "[TEMPLATE"
// before that starts afresh. Templates without pattern lines are dropped;
// at most 200 are kept, in file order.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePages.h"

namespace nivra {

struct TAreaTemplate {
    static constexpr int kMaxLines = 15;
    static constexpr std::size_t kMaxName = 50;

    std::vector<std::string> Lines;  // pattern lines, 1..15; an empty one matches an empty list line
    std::string Name;                // e.g. " Fidonet frame" (leading space kept)

    int LineCount() const { return static_cast<int>(Lines.size()); }
};

// The template table; templates are numbered from 1 in file order.
class TAreaTemplates {
public:
    static constexpr int kMaxTemplates = 200;

    int Count() const { return static_cast<int>(templates_.size()); }
    // number: 1..Count()
    const TAreaTemplate& Get(int number) const { return templates_[static_cast<std::size_t>(number - 1)]; }
    // False when the table is full or the template has no pattern line.
    bool Add(TAreaTemplate tpl);

private:
    std::vector<TAreaTemplate> templates_;
};

// Parses the text of a template file. Lines end at CR LF, LF or a lone CR;
// a line longer than 255 bytes is cut there. A file in UTF-8 whose
// characters are all code page 866's is read as its cp866 text, the form
// templates are kept in.
TAreaTemplates ParseTemplates(std::string_view fileText);

// The table for a list in `page`: each pattern line in that page's bytes
// (UTF-8 for a UTF-8 list). A line with a character the page lacks stays
// as it is: it can only match the same bytes.
TAreaTemplates TemplatesInPage(const TAreaTemplates& table, TCodePage page);

// Reads and parses the file at `fileName` (already resolved by the caller
// through the configuration file lookup). Null when it cannot be read
// whole, with a short English reason in `why` ("not found", "cannot read:
// Input/output error"); nothing is thrown.
std::unique_ptr<TAreaTemplates> LoadTemplates(const std::string& fileName, std::string* why = nullptr);

// The program-wide table, installed at start-up (null: no AREATPL, so no
// areas are ever recognised). It must not be replaced while a list is being
// indexed; areas refer to templates by number only, so replacing it later
// leaves no dangling references.
void SetAreaTemplates(std::unique_ptr<TAreaTemplates> table);
const TAreaTemplates* AreaTemplates();
// Lines of an area header that template `number` (1-based) of the
// installed table matched; 1 for a number it lacks.
int HeaderLineCount(int number);

}  // namespace nivra
