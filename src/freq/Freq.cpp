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

// Compared in place: the manager compares on every untag.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpCaseChar(a[i]) != UpCaseChar(b[i])) return false;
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
        if (auto file = GetString(key, 1)) s.FlagFile = Trim(*file);
    } else if (count >= 2) {
        auto option = GetString(key, 1);
        s.FlagImm = option && UpCaseCopy(*option).starts_with("IMM");
        if (auto file = GetString(key, 2)) s.FlagFile = Trim(*file);
    }
}

// A directory setting with "\" read as "/" and no trailing separator
// (except the root itself). Letter case is kept: the file system minds it.
std::string DirSetting(std::string_view key) {
    auto value = GetString(FindKey(key));
    if (!value) return {};
    std::string dir = Trim(*value);
    for (char& c : dir)
        if (c == '\\') c = '/';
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

std::size_t TFreqCollection::LineIndex::Home(int32_t line) const {
    // Fibonacci hashing: neighbouring lines land far apart.
    return static_cast<std::size_t>((static_cast<uint32_t>(line) * 2654435769u) >> shift_);
}

void TFreqCollection::LineIndex::Grow() {
    std::vector<Entry> old = std::move(table_);
    std::size_t size = 16;
    int bits = 4;
    while (size < 4 * (live_ + 1)) {
        size *= 2;
        ++bits;
    }
    table_.assign(size, Entry{});
    shift_ = 32 - bits;
    filled_ = live_;
    for (const Entry& e : old) {
        if (e.State != kUsed) continue;
        std::size_t i = Home(e.Line);
        while (table_[i].State != kEmpty) i = (i + 1) & (size - 1);
        table_[i] = e;
    }
}

void TFreqCollection::LineIndex::Add(int32_t line, const TFreq* freq, uint64_t seq) {
    // At most half full, counting removed entries: probes stay short and
    // always end at an empty one.
    if (2 * (filled_ + 1) > table_.size()) Grow();
    std::size_t i = Home(line);
    while (table_[i].State == kUsed) i = (i + 1) & (table_.size() - 1);
    if (table_[i].State == kEmpty) ++filled_;
    table_[i] = Entry{freq, seq, line, kUsed};
    ++live_;
}

void TFreqCollection::LineIndex::Remove(int32_t line, const TFreq* freq) {
    if (table_.empty()) return;
    for (std::size_t i = Home(line);; i = (i + 1) & (table_.size() - 1)) {
        Entry& e = table_[i];
        if (e.State == kEmpty) return;
        if (e.State == kUsed && e.Freq == freq) {
            e.State = kRemoved;
            // The last one gone (all untagged): start afresh rather than
            // probe through removed entries in the next run of tags.
            if (--live_ == 0) Clear();
            return;
        }
    }
}

void TFreqCollection::LineIndex::Clear() {
    table_.clear();
    live_ = filled_ = 0;
    shift_ = 32;
}

int TFreqCollection::Search(const TFreq& key) const {
    // Equal freqs share a line; among several (names edited to match) the
    // first in the collection wins.
    int best = -1;
    byLine_.ForLine(key.Line, [&](const TFreq* freq, uint64_t seq) {
        if (!SameFreq(*freq, key)) return;
        const auto pos = std::lower_bound(slots_.begin(), slots_.end(), seq,
                                          [](const Slot& s, uint64_t v) { return s.Seq < v; });
        const int index = static_cast<int>(pos - slots_.begin());
        if (best < 0 || index < best) best = index;
    });
    return best;
}

bool TFreqCollection::Insert(std::unique_ptr<TFreq> freq) {
    if (!freq || Search(*freq) >= 0) return false;
    const uint64_t seq = nextSeq_++;
    byLine_.Add(freq->Line, freq.get(), seq);
    slots_.push_back({seq, freq->Line});
    items_.push_back(std::move(freq));
    return true;
}

std::unique_ptr<TFreq> TFreqCollection::Take(int index) {
    const auto i = static_cast<std::size_t>(index);
    std::unique_ptr<TFreq> freq = std::move(items_[i]);
    byLine_.Remove(slots_[i].Line, freq.get());
    items_.erase(items_.begin() + index);
    slots_.erase(slots_.begin() + index);
    return freq;
}

void TFreqCollection::FreeAll() {
    items_.clear();
    slots_.clear();
    byLine_.Clear();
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
        }
        // Insert compares with SameFreq; joined freqs are distinct already.
        joined.Insert(std::move(first));
    }
    freqs = std::move(joined);
}

}  // namespace nivra
