#pragma once
// File requests: the freq record, the collection the freq manager keeps, and
// the [FREQ] settings that choose how requests are written. Model code: no
// UI here. The manager view (freqman/) and the viewer (tagging) build on it;
// the writers (FreqWriter.h) consume it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/ListSettings.h"
#include "freq/Macros.h"
#include "ftn/FtnAddress.h"
#include "platform/CodePages.h"

namespace nivra {

// Attribute bits of TFreq::Attr (bit numbers as in the attribute-name
// table: AttrName / AttrBitOf in filelist/ListSettings.h).
enum : uint32_t {
    faPvt = 1u << 0,
    faCra = 1u << 1,
    faSent = 1u << 3,
    faKs = 1u << 7,
    faLoc = 1u << 8,
    faHold = 1u << 9,
    faFReq = 1u << 11,
    faDir = 1u << 16,
    faImm = 1u << 17,
};

// A line of a list that a freq was tagged on. For a freq joined into
// another (JOINFREQS) also its own name and how many description lines it
// brought, so that the join can be undone: a writer that takes one name
// per request must never see "A B C" as one name.
struct TFreqLine {
    std::string ListName;
    int32_t Line = -1;
    std::string FileName;
    std::size_t DescLines = 0;
    TCodePage Page = TCodePage::Cp866;  // of that list
};

class TFreq;

// Expands the list macros left in `text` through the viewer of
// freq.ListName (focus saved, the freq's line focused, cmExpandMacros,
// focus restored): what the freq manager gives the runs it begins.
using TListMacroHook = std::function<void(const TFreq& freq, std::string& text, TMacroMode mode)>;

// One pending file request. The manager owns every TFreq it accepted; the
// viewer owns one only until cmFreqAdd is answered.
class TFreq {
public:
    // Copies both addresses and strings, takes desc; Attr starts as attr
    // (the maker's ATTR bits: the freq never reads the configuration
    // itself), Size as 0.
    TFreq(std::string_view fileName, std::string_view listName, const FtnAddress& from, const FtnAddress& to,
          int32_t line, std::vector<std::string> desc, uint32_t attr = 0);
    virtual ~TFreq() = default;

    // Replaces the record's ten macros ("~FN" ... "~NF") everywhere in text,
    // at most 500 times each, in one pass over the template: a value is
    // never searched for macros again, so a file name holding "~AT" stays
    // that name. For a tagged freq the template's own text between those
    // macros (each run holding a "~") is handed to `listMacros`, so the
    // viewer of ListName expands its macros there and never inside a value
    // (Overwrite mode: once, over the whole template, the values written
    // over its result). Without it the list's macros stay as they are.
    virtual void ExpandMacros(std::string& text, TMacroMode mode = TMacroMode::Insert,
                              const TListMacroHook& listMacros = {}) const;

    FtnAddress From;                    // address and name the request is sent as
    FtnAddress To;                      // the system the files are requested from
    std::string FileName;               // one name, or several joined by single blanks
    int64_t Size = 0;                   // shown by ~FS; 0 for tagged and manual freqs
    std::vector<std::string> Desc;      // description lines, in order
    uint32_t Attr = 0;                  // message attributes (fa* bits)
    int32_t Line = -1;                  // line of the entry in its list; -1 by hand
    std::string ListName;               // list the freq was tagged in; empty by hand
    TCodePage Page = TCodePage::Cp866;  // the list's page: how FileName and Desc read
    // The list lines of the freqs joined into this one (JOINFREQS): when it
    // is written or deleted, their lines are marked as its own line is, so
    // no tag mark is left standing for a freq that is gone.
    std::vector<TFreqLine> Joined;
};

// Info of cmExpandMacros, sent by the freq manager to the viewer of a
// freq's list after it has focused the freq's line: the viewer expands its
// list macros in *Text in place, values going in as Mode says. The request
// and the string belong to the sender and live for the broadcast only.
struct TExpandRequest {
    std::string* Text;
    TMacroMode Mode;
};

// Info of cmListClosed: a viewer's list was closed and its marks are now
// kept only in IndexName, the index its store left on disk.
struct TListClosed {
    std::string ListName;
    std::string IndexName;
};

// Two freqs are the same request: same Line, both have a FileName and the
// names are equal ignoring case (code page 866), and the ListNames are both
// empty or equal ignoring case. From, To and Attr do not count.
bool SameFreq(const TFreq& a, const TFreq& b);

// Where a tagged freq's text is read from: the list it was tagged in. A
// freq tagged in a list is held as its line and destination only, and
// built whole from here when it is shown, edited or written; the list's
// viewer keeps this alive while its list is open and has the collection
// build its freqs whole (Release) before the list goes.
class TFreqOrigin {
public:
    explicit TFreqOrigin(std::string listName);
    virtual ~TFreqOrigin() = default;
    const std::string& ListName() const { return listName_; }
    // A hash of the list name in upper case: equal for names SameFreq
    // takes as one list.
    uint64_t ListKey() const { return listKey_; }
    // The entry's file name and description lines as its freq takes them.
    virtual std::string FileName(int32_t line) const = 0;
    virtual std::vector<std::string> Desc(int32_t line) const = 0;

private:
    std::string listName_;
    uint64_t listKey_;
};

// Who a tagged freq is sent as and to, its attributes and the page its
// text reads in: what the viewer's settings were at the tag.
struct TFreqDest {
    FtnAddress From;
    FtnAddress To;
    uint32_t Attr = 0;
    TCodePage Page = TCodePage::Cp866;
};

// Info of cmFreqAddTagged: entries of one list tagged together, each with
// the index of its destination in Dests. Answered: every line has a
// pending freq (a line whose freq was pending already counts as taken).
struct TTagBatch {
    struct Tag {
        int32_t Line;
        uint32_t Dest;
    };
    std::shared_ptr<TFreqOrigin> Origin;
    std::vector<TFreqDest> Dests;
    std::vector<Tag> Tags;
};

// Info of cmFreqRemoveTagged: lines of one list untagged together. The
// answer leaves in Lines those whose freq was found and destroyed, in order.
struct TUntagBatch {
    const TFreqOrigin* Origin = nullptr;
    std::vector<int32_t> Lines;
};

// The manager's freqs, in insertion order, without two SameFreq ones.
// Equal freqs are found through a hashed key (line and list name in upper
// case, the file name too for a freq on no line, checked with SameFreq).
// A freq tagged in a list (AddTagged) is kept as 24 bytes until it is
// needed whole: At builds it from its origin and keeps it so from then on.
// Removals leave holes that the next access by index closes, so tagging or
// untagging a whole list of millions of entries costs the same per entry
// as a short one.
class TFreqCollection {
public:
    int Count() const { return static_cast<int>(items_.size() - holes_); }
    bool Empty() const { return Count() == 0; }
    // The freq at index, built whole first when it is still compact.
    TFreq* At(int index) const;
    // Index of the first freq SameFreq as key, or -1.
    int Search(const TFreq& key) const;
    // Appends unless an equal freq is present; returns whether it was added
    // (an equal freq already present: freq is destroyed).
    bool Insert(std::unique_ptr<TFreq> freq);
    // Appends without looking for an equal freq (hand-made freqs, which
    // have no line to be found by).
    void Append(std::unique_ptr<TFreq> freq);
    // Destroys the first freq SameFreq as key; false when there is none.
    bool Remove(const TFreq& key);
    // Removes and returns the freq at index.
    std::unique_ptr<TFreq> Take(int index);
    // Destroys the freq at index.
    void FreeAt(int index) { Take(index); }
    void FreeAll();
    // Every freq, in order, the collection left empty.
    std::vector<std::unique_ptr<TFreq>> TakeAll();
    // Destroys every freq for which pred holds, keeping the others in
    // order; one pass however many go.
    void FreeIf(const std::function<bool(const TFreq&)>& pred);
    // Call after changing the Line, FileName or ListName of a held freq
    // (the edit dialog): Search finds it by its new identity from then on.
    void Reindex();

    // Calls f(index, listName, line) for every line the freqs stand for,
    // in order (each freq's own line, then those joined into it), without
    // building a compact freq whole: forgetting or keeping millions of tags.
    void ForEachLine(const std::function<void(int, const std::string&, int32_t)>& f) const;

    // A batch of tags (cmFreqAddTagged): each line not pending yet is
    // appended in its compact form; returns how many were added.
    int AddTagged(const TTagBatch& batch);
    // A batch of untags (cmFreqRemoveTagged): the first freq equal to each
    // line's is destroyed; Lines keeps the lines that had one. Returns
    // their number.
    int RemoveTagged(TUntagBatch& batch);
    // The origin's list is going: its compact freqs are built whole now,
    // while its text can still be read, and the origin is let go.
    void Release(const TFreqOrigin* origin);

private:
    // Full: the freq; null while it is compact (Origin, Line, Dest).
    // Live 0: a hole left by a removal.
    struct Item {
        mutable std::unique_ptr<TFreq> Full;
        uint32_t Origin = 0;
        int32_t Line = -1;
        uint32_t Dest = 0;
        uint32_t Live = 1;
    };
    // What a lookup compares: SameFreq's line, list and (read only when
    // needed) file name.
    struct Probe;
    static uint64_t KeyOf(const TFreq& freq);
    uint64_t KeyOf(const Item& item) const;
    bool Matches(const Item& item, const Probe& probe) const;
    // Position in items_ of the first live freq equal to probe, or -1.
    int Find(const Probe& probe, uint64_t key) const;
    // Closes the holes (positions then are indices again).
    void Compact() const;
    void Kill(std::size_t pos);
    // indexNow false: left for the next lookup to index (CatchUp).
    void Push(Item item, bool indexNow = true);
    void BuildWhole(const Item& item) const;
    int RemoveTaggedOneByOne(TUntagBatch& batch);
    // Indexes the freqs appended since the index was last whole.
    void CatchUp() const;
    void DropEndHoles();
    uint32_t OriginId(const std::shared_ptr<TFreqOrigin>& origin);
    uint32_t DestId(const TFreqDest& dest);

    // The key's high half -> position in items_, open addressing with
    // linear probing: no allocation per freq, several entries per key.
    class KeyIndex {
    public:
        void Add(uint64_t key, uint32_t pos);
        void Remove(uint64_t key, uint32_t pos);
        void Clear();
        template <typename Visit>
        void ForKey(uint64_t key, Visit visit) const {
            if (table_.empty()) return;
            const uint32_t tag = TagOf(key);
            for (std::size_t i = tag & (table_.size() - 1);; i = (i + 1) & (table_.size() - 1)) {
                const Entry& e = table_[i];
                if (e.Mark == kEmpty) return;
                if (e.Mark >= kFirstPos && e.Tag == tag) visit(e.Mark - kFirstPos);
            }
        }

    private:
        // Mark: empty, removed, or the position + kFirstPos. Eight bytes an
        // entry, a quarter to a half of the slots in use; the tag alone
        // chooses the slot, so the table grows without the keys.
        enum : uint32_t { kEmpty = 0, kRemoved = 1, kFirstPos = 2 };
        struct Entry {
            uint32_t Tag = 0;
            uint32_t Mark = kEmpty;
        };
        static uint32_t TagOf(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
        void Put(uint32_t tag, uint32_t mark);
        void Grow();
        std::vector<Entry> table_;  // a power of two in size, or empty
        std::size_t filled_ = 0;    // used and removed entries
        std::size_t live_ = 0;
    };

    mutable std::deque<Item> items_;  // insertion order, holes included
    mutable std::size_t holes_ = 0;
    mutable KeyIndex index_;
    mutable std::size_t indexed_ = 0;  // items_ before this are in index_
    mutable std::size_t base_ = 0;     // the index's position of items_[0]
    static constexpr std::size_t kMaxPosition = 0xF0000000u;
    std::vector<std::shared_ptr<TFreqOrigin>> origins_;  // null once released
    std::vector<TFreqDest> dests_;
};

// [FREQ] and [DIRECTORY] settings of the request subsystem. Default-
// constructed: the built-in defaults.
struct TFreqSettings {
    TRequestMode Mode = TRequestMode::Netmail;  // MODE (ReadRequestMode)
    std::string ExecTemplate = "~FN ~AT";       // MODE EXEC's second value
    FtnAddress Address;                         // ADDRESS: manual freqs without a viewer; own zone
    uint32_t Attr = 0;                          // ATTR: initial Attr of every freq
    std::string FlagFile;                       // FLAG's file (trimmed); empty: none
    bool FlagImm = false;                       // FLAG's option begins with "IMM"
    bool JoinFreqs = false;                     // JOINFREQS YES (netmail mode only)
    std::string NetmailPath;                    // NETMAILPATH, case kept; empty: current directory
    bool OptimalMsgFill = false;                // OPTIMALMSGFILL YES
    std::string BinkOutbound;                   // BINKOUTBOUND, case kept, no trailing separator
    bool CreateLo = true;                       // CREATE_LO: anything but NO
    bool ExecPipe = false;                      // EXECPIPE YES (the OS/2 build only)
};

// The defaults overlaid with [FREQ] as the configuration lookup reads it;
// the application reads it at start-up and on every cmReadConfig and gives
// it to the freq manager.
TFreqSettings ReadFreqSettings();

// Joining (JOINFREQS): freqs to the same To (four numbers) with the same
// Attr are merged in order while the names' lengths add up to less than 72.
void JoinFreqs(TFreqCollection& freqs);
// The freqs a joined freq was made of, in order, each with its own name,
// description lines, list and line (From, To and Attr are the joined
// freq's); a freq that joined nothing gives itself.
std::vector<TFreq> JoinedParts(const TFreq& freq);
// Replaces every joined freq by its parts, in place and in order: before
// a run in a mode that takes one name per request.
void SplitJoinedFreqs(TFreqCollection& freqs);

}  // namespace nivra
