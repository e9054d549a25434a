#include "freq/Freq.h"

#include <algorithm>
#include <array>
#include <optional>

#include "config/Config.h"
#include "config/Strings.h"
#include "filelist/ListSettings.h"

namespace nivra {

namespace {

// The case table as one lookup per byte: every tag and untag of a
// selection hashes and compares names.
const std::array<unsigned char, 256>& UpperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(UpCaseChar(static_cast<char>(c)));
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
             const FtnAddress& to, int32_t line, std::vector<std::string> desc, uint32_t attr)
    : From(from),
      To(to),
      FileName(fileName),
      Desc(std::move(desc)),
      Attr(attr),
      Line(line),
      ListName(listName) {}

void TFreq::ExpandMacros(std::string& text, TMacroMode mode, const TListMacroHook& listMacros) const {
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
    if (!ListName.empty() && listMacros)
        literal = [this, mode, &listMacros](std::string& run) {
            if (run.find('~') != std::string::npos) listMacros(*this, run, mode);
        };
    ExpandMacroSet(text, macros, mode, literal);
}

bool SameFreq(const TFreq& a, const TFreq& b) {
    if (a.Line != b.Line) return false;
    // A freq without a FileName is not even equal to itself, so Insert accepts several of them.
    if (a.FileName.empty() || b.FileName.empty() || !SameText(a.FileName, b.FileName)) return false;
    if (a.ListName.empty() != b.ListName.empty()) return false;
    return SameText(a.ListName, b.ListName);
}

namespace {

constexpr uint64_t kFnvBasis = 1469598103934665603ull;

inline uint64_t FnvMix(uint64_t h, unsigned char c) { return (h ^ c) * 1099511628211ull; }

// FNV-1a over the upper-cased text, without building a string: tagging a
// whole list keys millions of freqs.
uint64_t UpperHash(uint64_t h, std::string_view text) {
    const auto& up = UpperTable();
    for (char c : text) h = FnvMix(h, up[static_cast<unsigned char>(c)]);
    return h;
}

// The key of a line of a list (listKey: UpperHash of its name). A freq on
// no line (by hand) adds its name, or every hand-made freq would share one.
uint64_t LineKey(uint64_t listKey, int32_t line, std::string_view nameWhenNoLine) {
    uint64_t h = listKey;
    const auto l = static_cast<uint32_t>(line);
    for (int shift = 0; shift < 32; shift += 8) h = FnvMix(h, static_cast<unsigned char>(l >> shift));
    if (line < 0) h = UpperHash(FnvMix(h, 1), nameWhenNoLine);
    // FNV's low bits, which pick the slot, follow only the low bits of
    // each step: the high ones are folded in, or the freqs of one list
    // crowd into runs of neighbouring slots.
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return h;
}

bool SameDest(const TFreqDest& a, const TFreqDest& b) {
    return SameAddress(a.From, b.From) && a.From.Name == b.From.Name && SameAddress(a.To, b.To) &&
           a.To.Name == b.To.Name && a.Attr == b.Attr && a.Page == b.Page;
}

}  // namespace

TFreqOrigin::TFreqOrigin(std::string listName)
    : listName_(std::move(listName)), listKey_(UpperHash(kFnvBasis, listName_)) {}

struct TFreqCollection::Probe {
    int32_t Line;
    std::string_view ListName;
    const TFreqOrigin* Origin;  // the list read for the name; null: Name holds it
    std::string_view Name;
    mutable std::optional<std::string> read;
    std::string_view FileName() const {
        if (!Origin) return Name;
        if (!read) read = Origin->FileName(Line);
        return *read;
    }
    static Probe Of(const TFreq& freq) { return {freq.Line, freq.ListName, nullptr, freq.FileName, {}}; }
};

uint64_t TFreqCollection::KeyOf(const TFreq& freq) {
    return LineKey(UpperHash(kFnvBasis, freq.ListName), freq.Line, freq.FileName);
}

uint64_t TFreqCollection::KeyOf(const Item& item) const {
    if (item.Full) return KeyOf(*item.Full);
    return LineKey(origins_[item.Origin]->ListKey(), item.Line, {});
}

bool TFreqCollection::Matches(const Item& item, const Probe& probe) const {
    if (!item.Live) return false;
    if (item.Full) {
        const TFreq& f = *item.Full;
        if (f.Line != probe.Line || f.ListName.empty() != probe.ListName.empty() ||
            !SameText(f.ListName, probe.ListName))
            return false;
        const std::string_view name = probe.FileName();
        return !f.FileName.empty() && !name.empty() && SameText(f.FileName, name);
    }
    const TFreqOrigin* origin = origins_[item.Origin].get();
    if (item.Line != probe.Line) return false;
    // One list's line names one file: nothing to read or compare.
    if (origin == probe.Origin) return true;
    if (origin->ListName().empty() != probe.ListName.empty() || !SameText(origin->ListName(), probe.ListName))
        return false;
    const std::string name = origin->FileName(item.Line);
    const std::string_view other = probe.FileName();
    return !name.empty() && !other.empty() && SameText(name, other);
}

int TFreqCollection::Find(const Probe& probe, uint64_t key) const {
    CatchUp();
    int best = -1;
    index_.ForKey(key, [&](uint32_t mark) {
        // Two equal freqs exist only after an edit; the first in order wins.
        // An entry left by a key that changed without Reindex may point
        // past the ends: it is no freq.
        if (mark < base_ || mark - base_ >= items_.size()) return;
        const auto pos = static_cast<int>(mark - base_);
        if ((best < 0 || pos < best) && Matches(items_[static_cast<std::size_t>(pos)], probe)) best = pos;
    });
    return best;
}

void TFreqCollection::KeyIndex::Put(uint32_t tag, uint32_t mark) {
    std::size_t i = tag & (table_.size() - 1);
    while (table_[i].Mark >= kFirstPos) i = (i + 1) & (table_.size() - 1);
    if (table_[i].Mark == kEmpty) ++filled_;
    table_[i] = {tag, mark};
    ++live_;
}

void TFreqCollection::KeyIndex::Add(uint64_t key, uint32_t pos) {
    if ((filled_ + 1) * 2 > table_.size()) Grow();
    Put(TagOf(key), pos + kFirstPos);
}

void TFreqCollection::KeyIndex::Remove(uint64_t key, uint32_t pos) {
    if (table_.empty()) return;
    const uint32_t tag = TagOf(key);
    for (std::size_t i = tag & (table_.size() - 1);; i = (i + 1) & (table_.size() - 1)) {
        Entry& e = table_[i];
        if (e.Mark == kEmpty) return;
        if (e.Mark == pos + kFirstPos && e.Tag == tag) {
            e.Mark = kRemoved;
            --live_;
            return;
        }
    }
}

void TFreqCollection::KeyIndex::Clear() {
    table_.clear();
    table_.shrink_to_fit();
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
        if (e.Mark >= kFirstPos) Put(e.Tag, e.Mark);
}

void TFreqCollection::Push(Item item, bool indexNow) {
    // Positions in the index count from the first freq ever kept since
    // the last Compact; long before they run out, they start again.
    if (base_ + items_.size() >= kMaxPosition) {
        index_.Clear();
        indexed_ = 0;
        base_ = 0;
    }
    if (indexNow && indexed_ == items_.size()) {
        index_.Add(KeyOf(item), static_cast<uint32_t>(base_ + items_.size()));
        ++indexed_;
    }
    items_.push_back(std::move(item));
}

void TFreqCollection::CatchUp() const {
    for (; indexed_ < items_.size(); ++indexed_)
        if (items_[indexed_].Live)
            index_.Add(KeyOf(items_[indexed_]), static_cast<uint32_t>(base_ + indexed_));
}

void TFreqCollection::DropEndHoles() {
    // A hole at either end goes at once: untagging from the top (or the
    // bottom) of a list leaves nothing to close later.
    while (!items_.empty() && !items_.back().Live) {
        items_.pop_back();
        --holes_;
    }
    indexed_ = std::min(indexed_, items_.size());
    while (!items_.empty() && !items_.front().Live) {
        items_.pop_front();
        --holes_;
        ++base_;
        if (indexed_ > 0) --indexed_;
    }
}

void TFreqCollection::Kill(std::size_t pos) {
    Item& item = items_[pos];
    if (pos < indexed_) index_.Remove(KeyOf(item), static_cast<uint32_t>(base_ + pos));
    item.Full.reset();
    item.Live = 0;
    ++holes_;
    // Removed from the back (or everything gone): no hole needs closing.
    DropEndHoles();
}

void TFreqCollection::Compact() const {
    if (holes_ == 0) return;
    std::deque<Item> kept;
    for (Item& item : items_)
        if (item.Live) kept.push_back(std::move(item));
    items_ = std::move(kept);
    holes_ = 0;
    index_.Clear();
    indexed_ = 0;
    base_ = 0;
}

void TFreqCollection::BuildWhole(const Item& item) const {
    if (item.Full) return;
    const TFreqOrigin& origin = *origins_[item.Origin];
    const TFreqDest& dest = dests_[item.Dest];
    item.Full = std::make_unique<TFreq>(origin.FileName(item.Line), origin.ListName(), dest.From, dest.To,
                                        item.Line, origin.Desc(item.Line), dest.Attr);
    item.Full->Page = dest.Page;
}

TFreq* TFreqCollection::At(int index) const {
    Compact();
    const Item& item = items_[static_cast<std::size_t>(index)];
    BuildWhole(item);
    return item.Full.get();
}

int TFreqCollection::Search(const TFreq& key) const {
    // A name-less freq equals nothing (SameFreq), so it is never looked up.
    if (key.FileName.empty()) return -1;
    Compact();
    return Find(Probe::Of(key), KeyOf(key));
}

bool TFreqCollection::Insert(std::unique_ptr<TFreq> freq) {
    if (!freq) return false;
    const uint64_t key = KeyOf(*freq);
    if (!freq->FileName.empty() && Find(Probe::Of(*freq), key) >= 0) return false;
    Item item;
    item.Full = std::move(freq);
    Push(std::move(item));
    return true;
}

void TFreqCollection::Append(std::unique_ptr<TFreq> freq) {
    if (!freq) return;
    Item item;
    item.Full = std::move(freq);
    Push(std::move(item));
}

bool TFreqCollection::Remove(const TFreq& key) {
    if (key.FileName.empty()) return false;
    const int pos = Find(Probe::Of(key), KeyOf(key));
    if (pos < 0) return false;
    Kill(static_cast<std::size_t>(pos));
    return true;
}

std::unique_ptr<TFreq> TFreqCollection::Take(int index) {
    Compact();
    const auto pos = static_cast<std::size_t>(index);
    BuildWhole(items_[pos]);
    std::unique_ptr<TFreq> freq = std::move(items_[pos].Full);
    if (pos < indexed_) index_.Remove(KeyOf(*freq), static_cast<uint32_t>(base_ + pos));
    items_[pos].Live = 0;
    ++holes_;
    DropEndHoles();
    return freq;
}

void TFreqCollection::FreeAll() {
    items_.clear();
    holes_ = 0;
    indexed_ = 0;
    base_ = 0;
    index_.Clear();
    origins_.clear();
    dests_.clear();
}

std::vector<std::unique_ptr<TFreq>> TFreqCollection::TakeAll() {
    std::vector<std::unique_ptr<TFreq>> all;
    all.reserve(static_cast<std::size_t>(Count()));
    for (Item& item : items_) {
        if (!item.Live) continue;
        BuildWhole(item);
        all.push_back(std::move(item.Full));
    }
    FreeAll();
    return all;
}

void TFreqCollection::FreeIf(const std::function<bool(const TFreq&)>& pred) {
    for (Item& item : items_) {
        if (!item.Live) continue;
        BuildWhole(item);
        if (pred(*item.Full)) {
            item.Full.reset();
            item.Live = 0;
            ++holes_;
        }
    }
    Compact();
}

void TFreqCollection::Reindex() {
    // Built again at the next lookup: a batch that needs none (untag by
    // mask, tag by mask into an empty list) never pays for it.
    index_.Clear();
    indexed_ = 0;
}

void TFreqCollection::ForEachLine(const std::function<void(int, const std::string&, int32_t)>& f) const {
    Compact();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        const int index = static_cast<int>(i);
        if (!item.Full) {
            f(index, origins_[item.Origin]->ListName(), item.Line);
            continue;
        }
        f(index, item.Full->ListName, item.Full->Line);
        for (const TFreqLine& line : item.Full->Joined) f(index, line.ListName, line.Line);
    }
}

uint32_t TFreqCollection::OriginId(const std::shared_ptr<TFreqOrigin>& origin) {
    // A batch comes from the list tagged last, as a rule.
    for (std::size_t i = origins_.size(); i-- > 0;)
        if (origins_[i] == origin) return static_cast<uint32_t>(i);
    origins_.push_back(origin);
    return static_cast<uint32_t>(origins_.size() - 1);
}

uint32_t TFreqCollection::DestId(const TFreqDest& dest) {
    // Tags in a row share their destination; a few are looked through for
    // DFS lists going back and forth between boards.
    constexpr std::size_t kLookBack = 8;
    for (std::size_t i = dests_.size(), n = 0; i-- > 0 && n < kLookBack; ++n)
        if (SameDest(dests_[i], dest)) return static_cast<uint32_t>(i);
    dests_.push_back(dest);
    return static_cast<uint32_t>(dests_.size() - 1);
}

namespace {

// The lines of a batch as a table from the lowest to the highest: 1 for a
// line asked for, set to 2 once it is dealt with.
struct TLineTable {
    explicit TLineTable(const std::vector<int32_t>& lines) {
        const auto [lo, hi] = std::minmax_element(lines.begin(), lines.end());
        First = *lo;
        Last = *hi;
        State.assign(static_cast<std::size_t>(static_cast<int64_t>(Last) - First) + 1, 0);
        for (int32_t line : lines) At(line) = 1;
    }
    uint8_t& At(int32_t line) { return State[static_cast<std::size_t>(static_cast<int64_t>(line) - First)]; }
    bool Asked(int32_t line) { return line >= First && line <= Last && At(line) == 1; }
    int32_t First, Last;
    std::vector<uint8_t> State;
};

// A batch at least this large, and a quarter of what is pending, is matched
// in one walk over the pending freqs instead of a lookup per line.
bool WalkFor(std::size_t batch, int count) {
    return batch >= 64 && batch * 4 >= static_cast<std::size_t>(count);
}

}  // namespace

int TFreqCollection::AddTagged(const TTagBatch& batch) {
    if (!batch.Origin || batch.Tags.empty()) return 0;
    const uint32_t origin = OriginId(batch.Origin);
    std::vector<uint32_t> dests;
    dests.reserve(batch.Dests.size());
    for (const TFreqDest& d : batch.Dests) dests.push_back(DestId(d));
    const std::string& listName = batch.Origin->ListName();
    auto push = [&](const TTagBatch::Tag& tag, bool indexNow) {
        Item item;
        item.Origin = origin;
        item.Line = tag.Line;
        item.Dest = dests[tag.Dest];
        Push(std::move(item), indexNow);
    };
    int added = 0;
    if (WalkFor(batch.Tags.size(), Count())) {
        // Tag by mask: the lines already pending are found in one walk,
        // the rest appended without touching the index (built when a
        // lookup needs it).
        std::vector<int32_t> lines;
        lines.reserve(batch.Tags.size());
        for (const TTagBatch::Tag& tag : batch.Tags) lines.push_back(tag.Line);
        TLineTable table(lines);
        for (const Item& item : items_) {
            if (!item.Live) continue;
            const int32_t line = item.Full ? item.Full->Line : item.Line;
            if (table.Asked(line) && Matches(item, Probe{line, listName, batch.Origin.get(), {}, {}}))
                table.At(line) = 2;
        }
        for (const TTagBatch::Tag& tag : batch.Tags) {
            if (table.At(tag.Line) != 1) continue;
            table.At(tag.Line) = 2;
            push(tag, false);
            ++added;
        }
        return added;
    }
    for (const TTagBatch::Tag& tag : batch.Tags) {
        const Probe probe{tag.Line, listName, batch.Origin.get(), {}, {}};
        if (Find(probe, LineKey(batch.Origin->ListKey(), tag.Line, {})) >= 0) continue;
        push(tag, true);
        ++added;
    }
    return added;
}

int TFreqCollection::RemoveTagged(TUntagBatch& batch) {
    if (!batch.Origin) {
        batch.Lines.clear();
        return 0;
    }
    if (!WalkFor(batch.Lines.size(), Count())) return RemoveTaggedOneByOne(batch);
    // Untag by mask: one walk in order; the index is built again for what
    // stays when a lookup needs it.
    const std::string& listName = batch.Origin->ListName();
    TLineTable table(batch.Lines);
    for (Item& item : items_) {
        if (!item.Live) continue;
        const int32_t line = item.Full ? item.Full->Line : item.Line;
        if (!table.Asked(line) || !Matches(item, Probe{line, listName, batch.Origin, {}, {}})) continue;
        // The first equal freq of a line goes, as one by one.
        table.At(line) = 2;
        item.Full.reset();
        item.Live = 0;
        ++holes_;
    }
    std::size_t kept = 0;
    for (int32_t line : batch.Lines)
        if (table.At(line) == 2) batch.Lines[kept++] = line;
    batch.Lines.resize(kept);
    if (holes_ == items_.size())
        FreeAll();
    else
        Compact();
    return static_cast<int>(kept);
}

int TFreqCollection::RemoveTaggedOneByOne(TUntagBatch& batch) {
    const std::string& listName = batch.Origin->ListName();
    std::size_t kept = 0;
    for (int32_t line : batch.Lines) {
        const Probe probe{line, listName, batch.Origin, {}, {}};
        const int pos = Find(probe, LineKey(batch.Origin->ListKey(), line, {}));
        if (pos < 0) continue;
        Kill(static_cast<std::size_t>(pos));
        batch.Lines[kept++] = line;
    }
    batch.Lines.resize(kept);
    return static_cast<int>(kept);
}

void TFreqCollection::Release(const TFreqOrigin* origin) {
    for (std::size_t id = 0; id < origins_.size(); ++id) {
        if (origins_[id].get() != origin) continue;
        for (const Item& item : items_)
            if (item.Live && !item.Full && item.Origin == id) BuildWhole(item);
        origins_[id].reset();
    }
}

TFreqSettings ReadFreqSettings() {
    TFreqSettings s;
    int section = FindSection("[FREQ]");
    if (section >= 0) {
        SelectSection(section);
        ReadRequestMode(s.Mode, &s.ExecTemplate);
        if (auto text = GetString(FindKey("ADDRESS"))) {
            int pos = 1;
            FtnAddress scanned;
            if (ScanAddress(*text, pos, scanned) != akNone) s.Address = scanned;
        }
        s.Attr |= ReadAttrSetting();
        ReadFlag(s);
        if (auto word = WordOf("JOINFREQS")) s.JoinFreqs = *word == "YES";
        s.NetmailPath = DirSetting("NETMAILPATH");
        if (auto word = WordOf("OPTIMALMSGFILL")) s.OptimalMsgFill = *word == "YES";
        s.BinkOutbound = DirSetting("BINKOUTBOUND");
        if (auto word = WordOf("CREATE_LO")) s.CreateLo = *word != "NO";
        if (auto word = WordOf("EXECPIPE")) s.ExecPipe = *word == "YES";
    }
    return s;
}

void JoinFreqs(TFreqCollection& freqs) {
    // Joined names stay within 71 characters: a stored message's subject
    // field holds 71 and its terminating zero.
    constexpr std::size_t kJoinedMax = 71;
    std::vector<std::unique_ptr<TFreq>> all = freqs.TakeAll();
    for (std::size_t at = 0; at < all.size(); ++at) {
        std::unique_ptr<TFreq> first = std::move(all[at]);
        if (!first) continue;  // joined into an earlier one
        first->FileName = TrimRight(first->FileName);
        for (std::size_t i = at + 1; i < all.size(); ++i) {
            TFreq* other = all[i].get();
            if (!other) continue;
            const bool sameDest = SameAddress(other->To, first->To) && other->Attr == first->Attr;
            const bool fits = (first->FileName.empty() && !other->FileName.empty()) ||
                              first->FileName.size() + other->FileName.size() < kJoinedMax;
            if (!sameDest || !fits) continue;
            std::unique_ptr<TFreq> g = std::move(all[i]);
            if (!first->FileName.empty()) first->FileName += ' ';
            first->FileName += g->FileName;
            for (const std::string& line : g->Desc) first->Desc.push_back(line);
            // g may itself be a join that failed earlier: its parts join
            // one by one, so the split gives back every original.
            for (TFreq& part : JoinedParts(*g))
                first->Joined.push_back(
                    {part.ListName, part.Line, part.FileName, part.Desc.size(), part.Page});
        }
        // Every freq taken goes back, joined or not: two equal ones (hand-
        // made, or after an edit) are two requests, and Insert would drop one.
        freqs.Append(std::move(first));
    }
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
    for (std::unique_ptr<TFreq>& freq : freqs.TakeAll()) {
        if (freq->Joined.empty()) {
            freqs.Append(std::move(freq));
            continue;
        }
        for (TFreq& part : JoinedParts(*freq)) freqs.Append(std::make_unique<TFreq>(std::move(part)));
    }
}

}  // namespace nivra
