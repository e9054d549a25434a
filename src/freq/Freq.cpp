#include "freq/Freq.h"

#include <array>
#include <iterator>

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

void TFreqCollection::IndexAdd(std::size_t pos) {
    keys_[pos] = KeyOf(*items_[pos]);
    index_.emplace(keys_[pos], items_[pos].get());
}

void TFreqCollection::IndexRemove(std::size_t pos) {
    auto [first, last] = index_.equal_range(keys_[pos]);
    for (auto it = first; it != last; ++it) {
        if (it->second == items_[pos].get()) {
            index_.erase(it);
            return;
        }
    }
}

int TFreqCollection::Search(const TFreq& key) const {
    // A name-less freq equals nothing (SameFreq), so it is never looked up.
    if (key.FileName.empty()) return -1;
    auto [first, last] = index_.equal_range(KeyOf(key));
    const TFreq* best = nullptr;
    for (auto it = first; it != last; ++it)
        if (SameFreq(*it->second, key)) {
            best = it->second;
            break;
        }
    if (!best) return -1;
    // Equal freqs are rare (only an edit makes two); the first in order wins.
    std::size_t candidates = static_cast<std::size_t>(std::distance(first, last));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const TFreq* item = items_[i].get();
        if (item == best || (candidates > 1 && SameFreq(*item, key))) return static_cast<int>(i);
    }
    return -1;
}

bool TFreqCollection::Insert(std::unique_ptr<TFreq> freq) {
    if (!freq || Search(*freq) >= 0) return false;
    items_.push_back(std::move(freq));
    keys_.emplace_back();
    IndexAdd(items_.size() - 1);
    return true;
}

std::unique_ptr<TFreq> TFreqCollection::Take(int index) {
    const auto pos = static_cast<std::size_t>(index);
    IndexRemove(pos);
    std::unique_ptr<TFreq> freq = std::move(items_[pos]);
    items_.erase(items_.begin() + index);
    keys_.erase(keys_.begin() + index);
    return freq;
}

void TFreqCollection::FreeAll() {
    index_.clear();
    keys_.clear();
    items_.clear();
}

void TFreqCollection::FreeIf(const std::function<bool(const TFreq&)>& pred) {
    std::vector<std::unique_ptr<TFreq>> kept;
    kept.reserve(items_.size());
    for (auto& item : items_)
        if (!pred(*item)) kept.push_back(std::move(item));
    items_ = std::move(kept);
    Reindex();
}

void TFreqCollection::Reindex() {
    index_.clear();
    keys_.assign(items_.size(), {});
    for (std::size_t i = 0; i < items_.size(); ++i) IndexAdd(i);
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
