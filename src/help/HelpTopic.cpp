#include "help/HelpTopic.h"

#include <algorithm>

namespace nivra {

namespace {

constexpr int64_t kLookAhead = 256;
constexpr int64_t kMaxLine = 255;

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

}  // namespace

int64_t WrapLineLength(const THelpParagraph& p, int64_t o, int w) {
    const std::string& t = p.text;
    const int64_t s = int64_t(t.size());
    // Up to and including the first carriage return, looking no further
    // than 256 bytes.
    int64_t k = kLookAhead;
    for (int64_t i = 0; i < kLookAhead && o + i < s; ++i)
        if (t[size_t(o + i)] == '\r') {
            k = i + 1;
            break;
        }
    if (o + k > s) k = s - o;
    if (k >= w && p.wrap) {
        int64_t e = o + w;
        // At the paragraph's end the rest fits as it is; there is no
        // character at e to test.
        if (e >= s) {
            e = s;
        } else {
            while (e > o && !IsBlank(t[size_t(e)])) --e;
            e = e == o ? o + w : e + 1;
        }
        k = e - o;
    }
    // A display line holds at most 255 characters besides its final CR.
    const bool endsInCr = k > 0 && t[size_t(o + k - 1)] == '\r';
    if (k - (endsInCr ? 1 : 0) > kMaxLine) k = kMaxLine;
    return k;
}

std::unique_ptr<THelpTopic> THelpTopic::NoHelp() {
    auto topic = std::make_unique<THelpTopic>();
    topic->AddParagraph("\r No help available in this context.", false);
    return topic;
}

void THelpTopic::AddParagraph(std::string text, bool wrap) {
    textSize_ += int64_t(text.size());
    paragraphs_.push_back({wrap, std::move(text)});
    lastLine_ = 0;
    lineStartsValid_ = false;
}

void THelpTopic::AddCrossRef(const THelpCrossRef& ref) { refs_.push_back(ref); }

void THelpTopic::SetWrapWidth(int width) {
    width_ = std::max(1, width);
    lastLine_ = 0;
    lineStartsValid_ = false;
}

bool THelpTopic::NextLine(Position& pos, std::string* line) const {
    while (pos.paragraph < paragraphs_.size() &&
           pos.offset >= int64_t(paragraphs_[pos.paragraph].text.size())) {
        ++pos.paragraph;
        pos.offset = 0;
    }
    if (pos.paragraph >= paragraphs_.size()) return false;
    const THelpParagraph& p = paragraphs_[pos.paragraph];
    const int64_t k = WrapLineLength(p, pos.offset, std::max(1, width_));
    if (line != nullptr) {
        int64_t n = k;
        if (n > 0 && p.text[size_t(pos.offset + n - 1)] == '\r') --n;
        line->assign(p.text, size_t(pos.offset), size_t(n));
    }
    pos.offset += k;
    return true;
}

int32_t THelpTopic::CountLines() const {
    BuildLineStarts();
    return int32_t(std::min<size_t>(lineStarts_.size(), INT32_MAX));
}

std::string THelpTopic::LineText(int32_t n) {
    if (n < 1) return {};
    if (lastLine_ == 0 || n <= lastLine_) {
        lastLine_ = 0;
        lastPos_ = {};
    }
    std::string line;
    while (lastLine_ < n) {
        if (!NextLine(lastPos_, &line)) {
            // Past the end: start afresh next time.
            lastLine_ = 0;
            lastPos_ = {};
            return {};
        }
        ++lastLine_;
    }
    return line;
}

void THelpTopic::BuildLineStarts() const {
    if (lineStartsValid_) return;
    lineStarts_.clear();
    Position pos;
    int64_t done = 0;  // text of the paragraphs before pos.paragraph
    size_t paragraph = 0;
    while (true) {
        const int64_t offsetBefore = pos.offset;
        const size_t paragraphBefore = pos.paragraph;
        if (!NextLine(pos, nullptr)) break;
        // NextLine may have stepped over used-up paragraphs first.
        for (; paragraph < pos.paragraph; ++paragraph) done += int64_t(paragraphs_[paragraph].text.size());
        const int64_t lineOffset = paragraphBefore == pos.paragraph ? offsetBefore : 0;
        lineStarts_.push_back(done + lineOffset);
    }
    lineStartsValid_ = true;
}

// A reference lies on the first line whose end reaches its offset: the
// last line that starts before its first character.
void THelpTopic::CrossRefAt(int i, int& column, int32_t& line, int& length, int32_t& target) const {
    column = 0;
    line = 0;
    length = 0;
    target = 0;
    if (i < 1 || i > int(refs_.size())) return;
    const THelpCrossRef& ref = refs_[size_t(i - 1)];
    length = ref.length;
    target = ref.target;
    BuildLineStarts();
    const int64_t first = int64_t(ref.offset) - 1;  // from 0
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), first);
    if (it == lineStarts_.begin()) {
        line = lineStarts_.empty() ? 0 : 1;
        return;
    }
    --it;
    line = int32_t(it - lineStarts_.begin()) + 1;
    column = int(std::min<int64_t>(first - *it, INT32_MAX));
}

}  // namespace nivra
