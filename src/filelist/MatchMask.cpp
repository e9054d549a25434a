#include "filelist/MatchMask.h"

#include <algorithm>
#include <cstddef>

#include "config/Strings.h"
#include "platform/FileNameText.h"

namespace nivra {

namespace {

// Pending wildcard: 0 none, -1 after "*", k > 0 after k question marks.
constexpr int kStar = -1;

// Looks for the pending literal run after a wildcard.
template <typename View>
bool Resolve(View name, std::size_t& p, int& wild, View run) {
    const std::size_t rest = p <= name.size() ? p : name.size();
    // After k question marks only a run starting within k characters can
    // do: look no further (the first occurrence decides either way).
    View scope = name;
    if (wild > 0) {
        scope = name.substr(0, std::min(name.size(), rest + static_cast<std::size_t>(wild) + run.size()));
    }
    const std::size_t found = run.empty() ? rest : scope.find(run, rest);
    if (found == View::npos) {
        return false;
    }
    if (wild > 0 && found - rest > static_cast<std::size_t>(wild)) {
        return false;
    }
    p = found + run.size();
    wild = 0;
    return true;
}

template <typename View>
bool Match(View name, View mask) {
    std::size_t p = 0;  // 0-based position in name
    int wild = 0;
    std::size_t runStart = 0;  // the pending run is mask[runStart, runEnd)
    std::size_t runEnd = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const auto c = mask[i];
        if (c == '*' || c == '?') {
            // Two wildcards in a row add up ("??" skips up to two, "*?" and
            // "?*" stay a star): resolving the empty run between them would
            // forget the first.
            if (wild != 0 && runEnd > runStart &&
                !Resolve(name, p, wild, mask.substr(runStart, runEnd - runStart))) {
                return false;
            }
            if (c == '*') {
                wild = kStar;
            } else if (wild != kStar) {
                ++wild;
            }
            runStart = runEnd = i + 1;
            continue;
        }
        if (wild != 0) {
            runEnd = i + 1;
            if (i + 1 == mask.size()) {
                return Resolve(name, p, wild, mask.substr(runStart, runEnd - runStart));
            }
            continue;
        }
        if (p >= name.size() || name[p] != c) {
            return false;
        }
        ++p;
        runStart = runEnd = i + 1;
    }
    return true;
}

}  // namespace

bool MatchMask(std::string_view name, std::string_view mask) { return Match(name, mask); }

bool MatchMask(std::u32string_view name, std::u32string_view mask) { return Match(name, mask); }

bool MatchShownMask(std::string_view name, std::string_view mask) {
    // Both cp866 (every name the old way): byte against byte, cp866's case.
    if (!KeptInUtf8(name) && !KeptInUtf8(mask)) {
        return MatchMask(UpCaseCopy(name), UpCaseCopy(mask));
    }
    return MatchMask(FoldedShownName(name), FoldedShownName(mask));
}

}  // namespace nivra
