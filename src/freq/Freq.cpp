#include "freq/Freq.h"

#include <algorithm>
#include <array>

#include "config/Config.h"
#include "config/Strings.h"
#include "filelist/ListSettings.h"

namespace nivra {

namespace {

TFreqSettings& Settings() {
    static TFreqSettings settings;
    return settings;
}

TListMacroHook& MacroHook() {
    static TListMacroHook hook;
    return hook;
}

// The case table as one lookup per byte: every tag and untag of a
// selection hashes and compares names.
const std::array<unsigned char, 256>& UpperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(UpCaseChar(static_cast<char>(c)));
        return t;
    }();
    return table;
}

// Compared in place: the manager compares on every untag.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto& up = UpperTable();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (up[static_cast<unsigned char>(a[i])] != up[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

std::optional<std::string> WordOf(std::string_view key) {
    auto value = GetString(FindKey(key));
    if (value) UpCaseStr(*value);
    return value;
}

void ReadMode(TFreqSettings& s) {
    int key = FindKey("MODE");
    auto mode = WordOf("MODE");
    if (!mode) return;
    if (*mode == "BINK") {
        s.Mode = fmBink;
    } else if (*mode == "EXEC") {
        s.Mode = fmExec;
        if (auto tpl = GetString(key, 2)) s.ExecTemplate = *tpl;
    } else {
        s.Mode = fmNetmail;
    }
}

void ReadFlag(TFreqSettings& s) {
    int key = FindKey("FLAG");
    int count = GetValueCount(key);
    if (count == 1) {
        if (auto file = GetString(key, 1)) s.FlagFile = ConfigPath(Trim(*file));
    } else if (count >= 2) {
        auto option = GetString(key, 1);
        s.FlagImm = option && UpCaseCopy(*option).starts_with("IMM");
        if (auto file = GetString(key, 2)) s.FlagFile = ConfigPath(Trim(*file));
    }
}

// A directory setting with "\" read as "/" and no trailing separator
// (except the root itself), a relative one taken from the configuration
// file's directory. Letter case is kept: the file system minds it.
std::string DirSetting(std::string_view key) {
    auto value = GetString(FindKey(key));
    if (!value) return {};
    std::string dir = ConfigPath(Trim(*value));
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

TFreq::TFreq(std::string_view fileName, std::string_view listName, const FtnAddress& from,
             const FtnAddress& to, int32_t line, std::vector<std::string> desc)
    : From(from), To(to), FileName(fileName), Desc(std::move(desc)), Attr(FreqSettings().Attr),
      Line(line), ListName(listName) {}

void TFreq::ExpandMacros(std::string& text, TMacroMode mode) const {
    const std::array<TMacroValue, 10> macros = {{
        {"~FN", FileName.empty() ? std::string("(Unknown)") : FileName},
        {"~FS", std::to_string(Size)},
        {"~FC", Desc.empty() ? std::string() : Desc.front()},
        {"~FB", {}},
        {"~LN", ListName.empty() ? std::string("Manual freq") : ListName},
        {"~LL", std::to_string(Line)},
        {"~AT", FormatAddress(To)},
        {"~AF", FormatAddress(From)},
        {"~NT", To.Name},
        {"~NF", From.Name},
    }};
    // The list's macros are looked for in the template's own text only: a
    // value put in here (a board's file name holding "~FC", say) is data.
    TLiteralHook literal;
    if (!ListName.empty() && MacroHook())
        literal = [this, mode](std::string& run) {
            if (run.find('~') != std::string::npos) MacroHook()(*this, run, mode);
        };
    ExpandMacroSet(text, macros, mode, literal);
}

void SetListMacroHook(TListMacroHook hook) { MacroHook() = std::move(hook); }

bool SameFreq(const TFreq& a, const TFreq& b) {
    if (a.Line != b.Line) return false;
    if (a.FileName.empty() || b.FileName.empty() || !SameText(a.FileName, b.FileName)) return false;
    if (a.ListName.empty() != b.ListName.empty()) return false;
    return SameText(a.ListName, b.ListName);
}

uint64_t TFreqCollection::KeyOf(const TFreq& freq) {
    // FNV-1a over the line and the upper-cased names, without building a
    // string: tagging a whole list inserts many thousands of freqs.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    const auto& up = UpperTable();
    const auto line = static_cast<uint32_t>(freq.Line);
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(line >> shift));
    for (char c : freq.FileName) mix(up[static_cast<unsigned char>(c)]);
    mix(1);
    for (char c : freq.ListName) mix(up[static_cast<unsigned char>(c)]);
    // FNV's low bits, which pick the slot, follow only the low bits of
    // each step: the high ones are folded in, or the freqs of one list
    // crowd into runs of neighbouring slots.
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return h;
}

int TFreqCollection::PositionOf(uint64_t seq) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), seq,
                               [](const Item& item, uint64_t s) { return item.Seq < s; });
    return it != items_.end() && it->Seq == seq ? static_cast<int>(it - items_.begin()) : -1;
}

int TFreqCollection::Find(const TFreq& key, uint64_t hash) const {
    // A name-less freq equals nothing (SameFreq), so it is never looked up.
    if (key.FileName.empty()) return -1;
    int best = -1;
    index_.ForKey(hash, [&](uint64_t seq) {
        const int pos = PositionOf(seq);
        // Two equal freqs exist only after an edit; the first in order wins.
        if (pos >= 0 && (best < 0 || pos < best) && SameFreq(*At(pos), key)) best = pos;
    });
    return best;
}

void TFreqCollection::Unindex(const Item& item) { index_.Remove(item.Key, item.Seq); }

void TFreqCollection::KeyIndex::Add(uint64_t key, uint64_t seq) {
    if ((filled_ + 1) * 2 > table_.size()) Grow();
    std::size_t i = key & (table_.size() - 1);
    while (table_[i].Mark >= kFirstSeq) i = (i + 1) & (table_.size() - 1);
    if (table_[i].Mark == kEmpty) ++filled_;
    table_[i] = {key, seq + kFirstSeq};
    ++live_;
}

void TFreqCollection::KeyIndex::Remove(uint64_t key, uint64_t seq) {
    if (table_.empty()) return;
    for (std::size_t i = key & (table_.size() - 1);; i = (i + 1) & (table_.size() - 1)) {
        Entry& e = table_[i];
        if (e.Mark == kEmpty) return;
        if (e.Mark == seq + kFirstSeq && e.Key == key) {
            e.Mark = kRemoved;
            --live_;
            return;
        }
    }
}

void TFreqCollection::KeyIndex::Clear() {
    table_.clear();
    filled_ = live_ = 0;
}

void TFreqCollection::KeyIndex::Grow() {
    // Room for twice the live entries, removed ones swept out: between a
    // quarter and a half of the slots are in use.
    std::size_t size = 16;
    while (size < (live_ + 1) * 2) size *= 2;
    std::vector<Entry> old = std::move(table_);
    table_.assign(size, Entry{});
    filled_ = live_ = 0;
    for (const Entry& e : old)
        if (e.Mark >= kFirstSeq) Add(e.Key, e.Mark - kFirstSeq);
}

int TFreqCollection::Search(const TFreq& key) const { return Find(key, KeyOf(key)); }

bool TFreqCollection::Insert(std::unique_ptr<TFreq> freq) {
    if (!freq) return false;
    const uint64_t key = KeyOf(*freq);
    if (Find(*freq, key) >= 0) return false;
    Item item{std::move(freq), nextSeq_++, key};
    index_.Add(item.Key, item.Seq);
    items_.push_back(std::move(item));
    return true;
}

void TFreqCollection::Append(std::unique_ptr<TFreq> freq) {
    if (!freq) return;
    Item item{std::move(freq), nextSeq_++, 0};
    item.Key = KeyOf(*item.Freq);
    index_.Add(item.Key, item.Seq);
    items_.push_back(std::move(item));
}

bool TFreqCollection::Remove(const TFreq& key) {
    const int pos = Find(key, KeyOf(key));
    if (pos < 0) return false;
    Take(pos);
    return true;
}

std::unique_ptr<TFreq> TFreqCollection::Take(int index) {
    auto it = items_.begin() + index;
    Unindex(*it);
    std::unique_ptr<TFreq> freq = std::move(it->Freq);
    items_.erase(it);
    return freq;
}

void TFreqCollection::FreeAll() {
    items_.clear();
    index_.Clear();
}

void TFreqCollection::FreeIf(const std::function<bool(const TFreq&)>& pred) {
    std::deque<Item> kept;
    for (Item& item : items_)
        if (!pred(*item.Freq)) kept.push_back(std::move(item));
    items_ = std::move(kept);
    Reindex();
}

void TFreqCollection::Reindex() {
    index_.Clear();
    for (Item& item : items_) {
        item.Key = KeyOf(*item.Freq);
        index_.Add(item.Key, item.Seq);
    }
}

const TFreqSettings& FreqSettings() { return Settings(); }
void SetFreqSettings(const TFreqSettings& settings) { Settings() = settings; }

void ReadFreqSettings() {
    TFreqSettings s;
    int section = FindSection("[FREQ]");
    if (section >= 0) {
        SelectSection(section);
        ReadMode(s);
        if (auto text = GetString(FindKey("ADDRESS"))) {
            int pos = 1;
            FtnAddress scanned;
            if (ScanAddress(*text, pos, scanned) != akNone) s.Address = scanned;
        }
        int attr = FindKey("ATTR");
        for (int n = 1; n <= GetValueCount(attr); ++n)
            if (auto word = GetString(attr, n)) s.Attr |= AttrBitOf(*word);
        ReadFlag(s);
        if (auto word = WordOf("JOINFREQS")) s.JoinFreqs = *word == "YES";
        s.NetmailPath = DirSetting("NETMAILPATH");
        if (auto word = WordOf("OPTIMALMSGFILL")) s.OptimalMsgFill = *word == "YES";
        s.BinkOutbound = DirSetting("BINKOUTBOUND");
        if (auto word = WordOf("CREATE_LO")) s.CreateLo = *word != "NO";
        if (auto word = WordOf("EXECPIPE")) s.ExecPipe = *word == "YES";
    }
    Settings() = std::move(s);
}

void JoinFreqs(TFreqCollection& freqs) {
    // Joined names stay within 71 characters: a stored message's subject
    // field holds 71 and its terminating zero.
    constexpr std::size_t kJoinedMax = 71;
    TFreqCollection joined;
    while (!freqs.Empty()) {
        std::unique_ptr<TFreq> first = freqs.Take(0);
        first->FileName = TrimRight(first->FileName);
        for (int i = 0; i < freqs.Count();) {
            TFreq* other = freqs.At(i);
            const bool sameDest = SameAddress(other->To, first->To) && other->Attr == first->Attr;
            const bool fits = (first->FileName.empty() && !other->FileName.empty()) ||
                              first->FileName.size() + other->FileName.size() < kJoinedMax;
            if (!sameDest || !fits) {
                ++i;
                continue;
            }
            std::unique_ptr<TFreq> g = freqs.Take(i);
            if (!first->FileName.empty()) first->FileName += ' ';
            first->FileName += g->FileName;
            for (const std::string& line : g->Desc) first->Desc.push_back(line);
            // g may itself be a join that failed earlier: its parts join
            // one by one, so the split gives back every original.
            for (TFreq& part : JoinedParts(*g))
                first->Joined.push_back({part.ListName, part.Line, part.FileName, part.Desc.size(), part.Page});
        }
        // Every freq taken goes back, joined or not: two equal ones (hand-
        // made, or after an edit) are two requests, and Insert would drop one.
        joined.Append(std::move(first));
    }
    freqs = std::move(joined);
}

namespace {

// A joined freq whose names the operator edited ("Edit freq") no longer
// ends in the names it was made of: each blank-separated word is one
// request then, on the lines of the join in order, the descriptions with
// the first.
std::vector<TFreq> SplitEditedJoin(const TFreq& freq) {
    std::vector<TFreqLine> lines{{freq.ListName, freq.Line, {}, 0, freq.Page}};
    lines.insert(lines.end(), freq.Joined.begin(), freq.Joined.end());
    std::vector<TFreq> parts;
    std::size_t pos = 0;
    while ((pos = freq.FileName.find_first_not_of(' ', pos)) != std::string::npos) {
        const std::size_t end = std::min(freq.FileName.find(' ', pos), freq.FileName.size());
        const TFreqLine& line = lines[std::min(parts.size(), lines.size() - 1)];
        parts.emplace_back(freq.FileName.substr(pos, end - pos), line.ListName, freq.From, freq.To, line.Line,
                           parts.empty() ? freq.Desc : std::vector<std::string>{});
        parts.back().Page = line.Page;
        pos = end;
    }
    if (parts.empty()) parts.emplace_back("", freq.ListName, freq.From, freq.To, freq.Line, freq.Desc);
    parts.front().Page = freq.Page;
    for (TFreq& part : parts) part.Attr = freq.Attr;
    return parts;
}

}  // namespace

std::vector<TFreq> JoinedParts(const TFreq& freq) {
    // Taken off the end: each part's name (and the blank the join put
    // before it when the name so far was not empty) and its description
    // lines; what is left is the first freq's own.
    std::string name = freq.FileName;
    std::size_t descEnd = freq.Desc.size();
    std::vector<TFreq> parts;
    bool edited = false;
    for (auto it = freq.Joined.rbegin(); it != freq.Joined.rend() && !edited; ++it) {
        const std::size_t lines = std::min(it->DescLines, descEnd);
        std::vector<std::string> desc(freq.Desc.begin() + static_cast<std::ptrdiff_t>(descEnd - lines),
                                      freq.Desc.begin() + static_cast<std::ptrdiff_t>(descEnd));
        descEnd -= lines;
        edited = !name.ends_with(it->FileName);
        name.resize(name.size() - (edited ? 0 : it->FileName.size()));
        if (!name.empty() && name.back() == ' ') name.pop_back();
        parts.emplace_back(it->FileName, it->ListName, freq.From, freq.To, it->Line, std::move(desc));
        parts.back().Page = it->Page;
    }
    if (edited) return SplitEditedJoin(freq);
    parts.emplace_back(name, freq.ListName, freq.From, freq.To, freq.Line,
                       std::vector<std::string>(freq.Desc.begin(),
                                                freq.Desc.begin() + static_cast<std::ptrdiff_t>(descEnd)));
    parts.back().Page = freq.Page;
    std::reverse(parts.begin(), parts.end());
    for (TFreq& part : parts) {
        part.Attr = freq.Attr;
        part.Size = freq.Joined.empty() ? freq.Size : 0;
    }
    return parts;
}

void SplitJoinedFreqs(TFreqCollection& freqs) {
    bool any = false;
    for (int i = 0; i < freqs.Count() && !any; ++i) any = !freqs.At(i)->Joined.empty();
    if (!any) return;
    TFreqCollection split;
    while (!freqs.Empty()) {
        std::unique_ptr<TFreq> freq = freqs.Take(0);
        if (freq->Joined.empty()) {
            split.Append(std::move(freq));
            continue;
        }
        for (TFreq& part : JoinedParts(*freq)) split.Append(std::make_unique<TFreq>(std::move(part)));
    }
    freqs = std::move(split);
}

}  // namespace nivra
