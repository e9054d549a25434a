#include "freq/Freq.h"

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

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && UpCaseCopy(a) == UpCaseCopy(b);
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
    ExpandMacroSet(text, macros, mode);
    if (text.find('~') != std::string::npos && !ListName.empty() && MacroHook())
        MacroHook()(*this, text, mode);
}

void SetListMacroHook(TListMacroHook hook) { MacroHook() = std::move(hook); }

bool SameFreq(const TFreq& a, const TFreq& b) {
    if (a.Line != b.Line) return false;
    if (a.FileName.empty() || b.FileName.empty() || !SameText(a.FileName, b.FileName)) return false;
    if (a.ListName.empty() != b.ListName.empty()) return false;
    return SameText(a.ListName, b.ListName);
}

std::string TFreqCollection::KeyOf(const TFreq& freq) {
    std::string key = std::to_string(freq.Line);
    key += '\x01';
    key += UpCaseCopy(freq.FileName);
    if (!freq.ListName.empty()) {
        key += '\x01';
        key += UpCaseCopy(freq.ListName);
    }
    return key;
}

std::size_t TFreqCollection::FindSlot(const TFreq& key) const {
    // A name-less freq equals nothing (SameFreq), so it is never looked up.
    if (key.FileName.empty()) return kNone;
    std::size_t best = kNone;
    auto [first, last] = index_.equal_range(KeyOf(key));
    for (auto it = first; it != last; ++it) {
        const std::size_t slot = it->second;
        // Two equal freqs exist only after an edit; the first in order wins.
        if (slot < best && slots_[slot] && SameFreq(*slots_[slot], key)) best = slot;
    }
    return best;
}

std::unique_ptr<TFreq> TFreqCollection::Vacate(std::size_t slot) {
    auto [first, last] = index_.equal_range(keys_[slot]);
    for (auto it = first; it != last; ++it)
        if (it->second == slot) {
            index_.erase(it);
            break;
        }
    holes_ = true;
    --live_;
    return std::move(slots_[slot]);
}

void TFreqCollection::Compact() const {
    if (!holes_) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i]) continue;
        if (out != i) {
            slots_[out] = std::move(slots_[i]);
            keys_[out] = std::move(keys_[i]);
        }
        ++out;
    }
    slots_.resize(out);
    keys_.resize(out);
    index_.clear();
    for (std::size_t i = 0; i < out; ++i) index_.emplace(keys_[i], i);
    holes_ = false;
}

TFreq* TFreqCollection::At(int index) const {
    Compact();
    return slots_[static_cast<std::size_t>(index)].get();
}

int TFreqCollection::Search(const TFreq& key) const {
    Compact();
    const std::size_t slot = FindSlot(key);
    return slot == kNone ? -1 : static_cast<int>(slot);
}

bool TFreqCollection::Insert(std::unique_ptr<TFreq> freq) {
    if (!freq || FindSlot(*freq) != kNone) return false;
    keys_.push_back(KeyOf(*freq));
    slots_.push_back(std::move(freq));
    index_.emplace(keys_.back(), slots_.size() - 1);
    ++live_;
    return true;
}

bool TFreqCollection::Remove(const TFreq& key) {
    const std::size_t slot = FindSlot(key);
    if (slot == kNone) return false;
    Vacate(slot);
    return true;
}

std::unique_ptr<TFreq> TFreqCollection::Take(int index) {
    Compact();
    return Vacate(static_cast<std::size_t>(index));
}

void TFreqCollection::FreeAll() {
    index_.clear();
    keys_.clear();
    slots_.clear();
    holes_ = false;
    live_ = 0;
}

void TFreqCollection::FreeIf(const std::function<bool(const TFreq&)>& pred) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] && pred(*slots_[i])) Vacate(i);
    Compact();
}

void TFreqCollection::Reindex() {
    Compact();
    index_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        keys_[i] = KeyOf(*slots_[i]);
        index_.emplace(keys_[i], i);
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
            first->Joined.push_back({g->ListName, g->Line});
            for (TFreqLine& line : g->Joined) first->Joined.push_back(std::move(line));
        }
        // Insert compares with SameFreq; joined freqs are distinct already.
        joined.Insert(std::move(first));
    }
    freqs = std::move(joined);
}

}  // namespace nivra
