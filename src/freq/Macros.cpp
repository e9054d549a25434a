#include "freq/Macros.h"

#include <algorithm>
#include <vector>

#include "platform/ShellQuote.h"

namespace nivra {

namespace {

constexpr int kReplaceCap = 500;

// The macro of `macros` that begins at text[pos], longest first; -1 when none.
int MacroAt(std::string_view text, std::size_t pos, std::span<const TMacroValue> macros,
            const std::vector<int>& used) {
    int best = -1;
    for (std::size_t m = 0; m < macros.size(); ++m) {
        std::string_view name = macros[m].Name;
        if (name.empty() || used[m] >= kReplaceCap) continue;
        if (text.substr(pos, name.size()) != name) continue;
        if (best < 0 || name.size() > macros[static_cast<std::size_t>(best)].Name.size())
            best = static_cast<int>(m);
    }
    return best;
}

// Positions are those of the template; values are written left to right,
// each cut at the text's end, so a value always starts at its macro's
// column even where an earlier, longer one ran over it.
void OverwriteMacros(std::string& text, std::span<const TMacroValue> macros, const TLiteralHook& literal) {
    struct Found {
        std::size_t Pos;
        const TMacroValue* Macro;
    };
    std::vector<int> used(macros.size(), 0);
    std::vector<Found> found;
    for (std::size_t pos = 0; pos < text.size();) {
        const int m = MacroAt(text, pos, macros, used);
        if (m < 0) {
            ++pos;
            continue;
        }
        ++used[static_cast<std::size_t>(m)];
        found.push_back({pos, &macros[static_cast<std::size_t>(m)]});
        pos += macros[static_cast<std::size_t>(m)].Name.size();
    }
    // The literal hook sees the template with these macros blanked, so it
    // expands the template's own text and never a value written over it
    // afterwards.
    std::string out = text;
    if (literal) {
        for (const Found& f : found) out.replace(f.Pos, f.Macro->Name.size(), f.Macro->Name.size(), ' ');
        literal(out);
        out.resize(text.size(), ' ');
    }
    for (const Found& f : found) {
        const TMacroValue& macro = *f.Macro;
        // A value shorter than its macro blanks the macro's remaining
        // characters rather than leave a piece of it in the text.
        const std::size_t width = std::max(macro.Value.size(), macro.Name.size());
        for (std::size_t i = 0; i < width && f.Pos + i < out.size(); ++i)
            out[f.Pos + i] = i < macro.Value.size() ? macro.Value[i] : ' ';
    }
    text = std::move(out);
}

// Values in place of their macros, each quoted as one shell word when asked;
// the template's runs between them go through the literal hook.
void InsertMacros(std::string& text, std::span<const TMacroValue> macros, bool quoted,
                  const TLiteralHook& literal) {
    std::vector<int> used(macros.size(), 0);
    std::string out;
    out.reserve(text.size());
    std::string run;  // template text since the last macro
    auto flush = [&] {
        if (run.empty()) return;
        if (literal) literal(run);
        out += run;
        run.clear();
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const int m = MacroAt(text, pos, macros, used);
        if (m < 0) {
            run += text[pos++];
            continue;
        }
        flush();
        const TMacroValue& macro = macros[static_cast<std::size_t>(m)];
        ++used[static_cast<std::size_t>(m)];
        out += quoted ? ShellQuote(macro.Value) : macro.Value;
        pos += macro.Name.size();
    }
    flush();
    text = std::move(out);
}

}  // namespace

void ExpandMacroSet(std::string& text, std::span<const TMacroValue> macros, TMacroMode mode) {
    ExpandMacroSet(text, macros, mode, nullptr);
}

void ExpandMacroSet(std::string& text, std::span<const TMacroValue> macros, TMacroMode mode,
                    const TLiteralHook& literal) {
    if (mode == TMacroMode::Overwrite)
        OverwriteMacros(text, macros, literal);
    else
        InsertMacros(text, macros, mode == TMacroMode::ShellQuoted, literal);
}

}  // namespace nivra
