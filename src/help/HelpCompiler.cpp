/*
 * Compiles help source text into the bytes of a help file, gathering errors on the way instead of
 * stopping at the first. Source() feeds lines to Line(), which sends directives to Directive() and
 * the rest to Text(); text collects in para_, moves to the current topic in EndParagraph(), and
 * the topic is closed by EndTopic(). References stay as names until Write() turns them into topic
 * numbers, so a topic may be named before it is defined. Finish() must come last: it closes the
 * open topic, checks the references and writes only when there are no errors.
 */
#include "help/HelpCompiler.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "help/HelpFile.h"
#include "platform/CodePage866.h"

namespace nivra {

namespace {

constexpr int kTabStop = 8;
// Write() stores a reference's length in one byte, so a longer text would not fit.
constexpr size_t kMaxRefText = 255;

struct PendingRef {
    std::string target;
    // Stays 0 until EndParagraph() knows the paragraph's index.
    size_t paragraph = 0;
    size_t offset = 0;  // within the paragraph, from 0
    size_t length = 0;
    std::string where;  // "file:line" for messages
    bool reported = false;
};

struct Topic {
    std::string name;
    int32_t number = 0;
    std::vector<THelpParagraph> paragraphs;
    std::vector<PendingRef> refs;
};

void PutLong(std::string& out, int32_t v) {
    // Low byte first, whatever the machine's own order: 258 becomes 02 01 00 00. The unsigned copy
    // keeps the shifts free of sign bits.
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(char((u >> (8 * i)) & 0xFF));
}

void SetLong(std::string& out, size_t at, int32_t v) {
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((u >> (8 * i)) & 0xFF);
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool IsName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!IsNameChar(c)) return false;
    return true;
}

std::string ExpandTabs(std::string_view line) {
    std::string out;
    for (char c : line) {
        if (c == '\t')
            out.append(size_t(kTabStop - int(out.size()) % kTabStop), ' ');
        else
            out.push_back(c);
    }
    return out;
}

class Compiler {
public:
    void Source(const THelpSource& src);
    THelpCompileResult Finish();

private:
    void Line(std::string_view raw);
    void Directive(std::string_view line);
    void StartTopic(std::string_view args);
    void CheckRefs(bool atEnd);
    void Text(std::string_view line, bool wrap);
    void EndParagraph();
    void EndTopic();
    // Converts one piece of UTF-8 text to code page 866; false (reported)
    // when it holds a character that code page does not have.
    std::optional<std::string> ToCp866(std::string_view utf8);
    void Error(const std::string& message) { errors_.push_back(Where() + ": " + message); }
    std::string Where() const { return file_ + ":" + std::to_string(line_); }
    std::string Write() const;

    std::string file_;
    int line_ = 0;
    std::vector<Topic> topics_;
    // Both maps hold indexes into topics_, which stay right when the vector grows and moves its
    // elements.
    std::map<std::string, size_t> byName_;
    std::map<int32_t, size_t> byNumber_;
    // Points into topics_, so it must be null whenever a topic is added; StartTopic() sees to that
    // by calling EndTopic() first.
    Topic* current_ = nullptr;
    std::optional<THelpParagraph> para_;  // the paragraph being built
    std::vector<PendingRef> paraRefs_;
    std::vector<std::string> errors_;
};

// Only the file name and line count start anew here. An open topic, even an open paragraph, runs
// on into the next source.
void Compiler::Source(const THelpSource& src) {
    file_ = src.name;
    line_ = 0;
    std::string_view text = src.text;
    // A newline at the very end of the text does not produce an extra empty line.
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        ++line_;
        Line(raw);
    }
}

void Compiler::Line(std::string_view raw) {
    // A comment line leaves the paragraph open, so the text lines around it are still joined.
    if (!raw.empty() && raw[0] == ';') return;
    // Any line with a dot in its first column is taken as a directive; topic text that begins with
    // a dot needs a blank before it.
    if (!raw.empty() && raw[0] == '.') {
        Directive(raw);
        return;
    }
    if (current_ == nullptr) {
        if (raw.find_first_not_of(" \t") != std::string_view::npos) Error("text before the first .topic");
        return;
    }
    if (raw.find_first_not_of(" \t") == std::string_view::npos) {
        EndParagraph();
        // The empty line becomes a paragraph of its own, so several in a row keep their height.
        current_->paragraphs.push_back({false, "\r"});
        return;
    }
    // The first character decides: a line that begins at the margin is flowing text, an indented
    // one keeps its line break.
    const bool wrap = raw[0] != ' ' && raw[0] != '\t';
    Text(raw, wrap);
}

void Compiler::Directive(std::string_view line) {
    const size_t sp = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, sp);
    const std::string_view args = sp == std::string_view::npos ? std::string_view() : line.substr(sp);
    if (word == ".topic")
        StartTopic(args);
    else if (word == ".checkrefs")
        CheckRefs(false);
    else
        Error("unknown directive \"" + std::string(word) + "\"");
}

void Compiler::StartTopic(std::string_view args) {
    // The previous topic ends even if this directive is then rejected. In that case current_ stays
    // null, and text lines up to the next good .topic are reported rather than added to the wrong
    // topic.
    EndTopic();
    std::vector<std::string_view> words;
    while (true) {
        const size_t b = args.find_first_not_of(" \t");
        if (b == std::string_view::npos) break;
        args.remove_prefix(b);
        const size_t e = args.find_first_of(" \t");
        words.push_back(args.substr(0, e));
        args = e == std::string_view::npos ? std::string_view() : args.substr(e);
    }
    if (words.empty() || words.size() > 2 || !IsName(words[0])) {
        Error(".topic needs a name (letters, digits, _) and may have a number");
        return;
    }
    // The default is one more than the topic defined last, not the highest so far: after topics 50
    // and 20 comes 21. An explicit number overwrites it below.
    int32_t number = topics_.empty() ? 0 : topics_.back().number + 1;
    if (words.size() == 2) {
        auto [p, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), number);
        // The end pointer must reach the end of the word, or "12x" would pass as 12.
        if (ec != std::errc() || p != words[1].data() + words[1].size()) {
            Error("topic number \"" + std::string(words[1]) + "\" is not a number");
            return;
        }
    }
    // This also catches a negative number, which from_chars accepts.
    if (number < 0 || number > kMaxHelpTopic) {
        Error("topic number " + std::to_string(number) + " is outside 0.." + std::to_string(kMaxHelpTopic));
        return;
    }
    const std::string name(words[0]);
    if (byName_.count(name)) {
        Error("topic " + name + " is defined twice");
        return;
    }
    if (byNumber_.count(number)) {
        Error("topic number " + std::to_string(number) + " is already " + topics_[byNumber_[number]].name);
        return;
    }
    // Nothing is registered until all checks have passed, so a rejected topic leaves its name and
    // number free.
    byName_[name] = topics_.size();
    byNumber_[number] = topics_.size();
    topics_.push_back({name, number, {}, {}});
    current_ = &topics_.back();
}

void Compiler::CheckRefs(bool atEnd) {
    EndParagraph();
    for (Topic& t : topics_)
        for (PendingRef& r : t.refs)
            if (!r.reported && !byName_.count(r.target)) {
                r.reported = true;
                errors_.push_back(r.where + ": reference to unknown topic " + r.target +
                                  (atEnd ? "" : " (checked at " + Where() + ")"));
            }
}

std::optional<std::string> Compiler::ToCp866(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        char32_t cp = 0;
        const int n = DecodeUtf8(utf8, cp);
        const int b = n > 0 ? UnicodeToCp866(cp) : -1;
        if (b < 0) {
            Error("a character that is not UTF-8 or has no place in code page 866");
            return std::nullopt;
        }
        // One character gives one byte, so sizes and offsets in the converted text count
        // characters.
        out.push_back(char(b));
        utf8.remove_prefix(size_t(n));
    }
    return out;
}

void Compiler::Text(std::string_view line, bool wrap) {
    // A paragraph is either flowing or fixed as a whole, so a change of kind starts a new one.
    if (para_ && para_->wrap != wrap) EndParagraph();
    if (!para_) para_ = THelpParagraph{wrap, {}};
    std::string& text = para_->text;
    // Flowing lines are joined with a blank in place of the line break.
    if (wrap && !text.empty()) text.push_back(' ');
    const std::string expanded = ExpandTabs(line);
    std::string_view rest = expanded;
    while (!rest.empty()) {
        // Searching bytes can't cut a character in two: UTF-8 uses no ASCII byte inside a longer
        // sequence.
        const size_t brace = rest.find('{');
        std::optional<std::string> plain = ToCp866(rest.substr(0, brace));
        if (!plain) return;
        text += *plain;
        if (brace == std::string_view::npos) break;
        rest.remove_prefix(brace + 1);
        // A doubled brace stands for a single one in the text and opens no reference.
        if (!rest.empty() && rest[0] == '{') {
            text.push_back('{');
            rest.remove_prefix(1);
            continue;
        }
        const size_t close = rest.find('}');
        if (close == std::string_view::npos) {
            Error("cross reference without its closing }");
            return;
        }
        const std::string_view body = rest.substr(0, close);
        rest.remove_prefix(close + 1);
        // The last colon separates, so the shown text may hold colons itself: {Note: keys:hotkeys}
        // shows "Note: keys" and leads to hotkeys. Without a colon the topic name is also the
        // shown text.
        const size_t colon = body.rfind(':');
        const std::string_view target = colon == std::string_view::npos ? body : body.substr(colon + 1);
        const std::string_view shown = colon == std::string_view::npos ? body : body.substr(0, colon);
        if (!IsName(target)) {
            Error("cross reference {" + std::string(body) + "} does not end in a topic name");
            return;
        }
        std::optional<std::string> shownText = ToCp866(shown);
        if (!shownText) return;
        if (shownText->empty() || shownText->size() > kMaxRefText) {
            Error("the text of a cross reference must have 1 to 255 characters");
            return;
        }
        // The offset is taken before the shown text is appended, so it is the position of its
        // first character.
        paraRefs_.push_back({std::string(target), 0, text.size(), shownText->size(), Where()});
        text += *shownText;
    }
    if (!wrap) text.push_back('\r');
}

void Compiler::EndParagraph() {
    if (!para_ || current_ == nullptr) {
        para_.reset();
        paraRefs_.clear();
        return;
    }
    for (PendingRef& r : paraRefs_) {
        // Taken before the paragraph is pushed, so the current count is the index it is about to
        // get.
        r.paragraph = current_->paragraphs.size();
        current_->refs.push_back(std::move(r));
    }
    paraRefs_.clear();
    current_->paragraphs.push_back(std::move(*para_));
    para_.reset();
}

// Dropping paragraphs here can't upset the indexes held by references: a paragraph of just "\r"
// has no reference, and only the tail is cut.
void Compiler::EndTopic() {
    EndParagraph();
    if (current_ == nullptr) return;
    // Empty lines at a topic's end would only scroll into nothing.
    auto& ps = current_->paragraphs;
    while (!ps.empty() && !ps.back().wrap && ps.back().text == "\r") ps.pop_back();
    current_ = nullptr;
}

// Needs every reference to be known, as at() throws otherwise; Finish() calls it only without
// errors. The layout is a 12-byte header, the topics, then the index, whose place and the total
// size are filled in at the end.
std::string Compiler::Write() const {
    std::string out(kHelpMagic, 4);
    PutLong(out, 0);  // size less 8, set below
    PutLong(out, 0);  // IndexPos, set below
    int32_t count = 0;
    for (const Topic& t : topics_) count = std::max(count, t.number + 1);
    // Numbers without a topic keep position 0, which no topic can have because the header lies
    // there. Topics 0 and 3 give four entries, with 1 and 2 left at 0.
    std::vector<int32_t> positions(size_t(count), 0);
    for (const Topic& t : topics_) {
        positions[size_t(t.number)] = int32_t(out.size());
        PutLong(out, kHelpTopicType);
        PutLong(out, int32_t(t.paragraphs.size()));
        std::vector<size_t> paraStart;
        size_t total = 0;
        for (const THelpParagraph& p : t.paragraphs) {
            paraStart.push_back(total);
            total += p.text.size();
            PutLong(out, int32_t(p.text.size()));
            out.push_back(p.wrap ? 1 : 0);
            out += p.text;
        }
        PutLong(out, int32_t(t.refs.size()));
        for (const PendingRef& r : t.refs) {
            PutLong(out, topics_[byName_.at(r.target)].number);
            // The position counts from 1 across all paragraphs of the topic: offset 4 in a
            // paragraph that follows 10 characters gives 10 + 4 + 1 = 15.
            PutLong(out, int32_t(paraStart[r.paragraph] + r.offset + 1));
            out.push_back(char(uint8_t(r.length)));
        }
    }
    const auto indexPos = int32_t(out.size());
    PutLong(out, kHelpIndexType);
    PutLong(out, count);
    for (int32_t p : positions) PutLong(out, p);
    SetLong(out, 4, int32_t(out.size() - 8));
    SetLong(out, 8, indexPos);
    return out;
}

THelpCompileResult Compiler::Finish() {
    // Must precede the check, so that the last paragraph's references are included.
    EndTopic();
    CheckRefs(true);
    THelpCompileResult result;
    if (topics_.empty() && errors_.empty()) errors_.push_back(file_ + ": no topics");
    result.errors = errors_;
    // The topic list is filled even when errors leave bytes empty.
    for (const Topic& t : topics_) result.topics.push_back({t.name, t.number});
    if (errors_.empty()) result.bytes = Write();
    return result;
}

}  // namespace

THelpCompileResult CompileHelp(const std::vector<THelpSource>& sources) {
    Compiler c;
    for (const THelpSource& s : sources) c.Source(s);
    return c.Finish();
}

}  // namespace nivra
