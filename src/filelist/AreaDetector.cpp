/*
 * Finds area headers by matching templates against successive lines of a list. The first template
 * that matches is kept for the rest of the pass, and from then on a cheap look at a line's first
 * byte rules out most lines. The capture buffers are shared by all attempts, so the address is
 * cleared after each one, matched or not.
 */
#include "filelist/AreaDetector.h"

#include "config/Strings.h"

namespace nivra {

namespace {

// Once a template is chosen it is tried on every line of the list; most
// lines already differ from a literal first character, which settles the
// match without running the matcher.
bool CanStart(std::string_view pattern, std::string_view line) {
    if (pattern.empty()) {
        return line.empty();
    }
    const char p = pattern.front();
    // These characters open a wildcard or a field, so only the full matcher can decide.
    if (p == '@' || p == '#' || p == '~') {
        return true;
    }
    return !line.empty() && line.front() == p;
}

}  // namespace

TAreaDetector::TAreaDetector(const TAreaTemplates* templates, std::int32_t lineCount, LineFetch fetch)
    : templates_(templates), lineCount_(lineCount), fetch_(std::move(fetch)) {
    capture_.Clear();
}

bool TAreaDetector::MayStart(std::size_t length, unsigned char first) const {
    if (templates_ == nullptr || chosen_ == 0) {
        return true;
    }
    const char c = static_cast<char>(first);
    // CanStart looks at no more than the front byte, so a view of one byte stands in for the line,
    // and an empty view for an empty line.
    return CanStart(templates_->Get(chosen_).Lines.front(), std::string_view(&c, length > 0 ? 1 : 0));
}

int TAreaDetector::Detect(std::int32_t n, std::string_view text, TAreaRec& area) {
    if (templates_ == nullptr) {
        return 0;
    }
    if (chosen_ != 0) {
        if (!TryTemplate(chosen_, n, text)) {
            return 0;
        }
        MakeArea(chosen_, n, area);
        return templates_->Get(chosen_).LineCount();
    }
    if (n >= kSearchLines) {
        return 0;
    }
    for (int t = 1; t <= templates_->Count(); ++t) {
        if (TryTemplate(t, n, text)) {
            chosen_ = t;
            MakeArea(t, n, area);
            return templates_->Get(t).LineCount();
        }
    }
    return 0;
}

bool TAreaDetector::TryTemplate(int number, std::int32_t n, std::string_view text) {
    const TAreaTemplate& tpl = templates_->Get(number);
    const int count = tpl.LineCount();
    if (static_cast<std::int64_t>(n) + count > lineCount_) {
        // The address also supplies the defaults for the next scan, so leftovers would leak into a
        // later header. The captured name is kept on purpose.
        capture_.ClearAddress();
        return false;
    }
    if (!CanStart(tpl.Lines.front(), text)) {
        capture_.ClearAddress();
        return false;
    }
    for (int j = 0; j < count; ++j) {
        const std::string_view line = j == 0 ? text : fetch_(n + j);
        if (!MatchLine(tpl.Lines[static_cast<std::size_t>(j)], line, capture_)) {
            capture_.ClearAddress();
            return false;
        }
    }
    return true;
}

void TAreaDetector::MakeArea(int number, std::int32_t n, TAreaRec& area) {
    area.Name = CutStr(Trim(capture_.name), TAreaRec::kMaxName);
    area.FirstLine = n;
    area.Address = FtnAddress{};
    if (capture_.address.Zone != 0) {
        area.Address.Zone = capture_.address.Zone;
        area.Address.Net = capture_.address.Net;
        area.Address.Node = capture_.address.Node;
        area.Address.Point = capture_.address.Point;
    }
    area.Template = number;
    capture_.ClearAddress();
}

}  // namespace nivra
