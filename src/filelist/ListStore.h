#pragma once
// TListStore: one opened file list. It holds the list's bytes and its line
// table (a 512-byte header and one 16-byte TLineRec per line, the same
// layout as the ".VDX" index file, IndexFile.h) in memory, answers lines by
// number, and keeps the index file beside the list.
//
// Life: construct, Init (which loads and calls the virtual Progress, so the
// owner's override is in force), IsLoaded, then the line operations; the
// destructor (or Done) writes the index back. A store that failed to load
// can only say why (LoadError) and be destroyed.
//
// A large list is loaded on several threads. They live only inside Init;
// Progress is called on the calling thread alone, with the same values in
// the same order as on one thread, and the result never depends on it.
//
// Build rules that differ (nivra::Profile()): the DOS build always keeps an
// index file and does not count a final line feed as the start of another
// line; the OS/2 build writes the index only with CREATEINDEX, may erase a
// temporary list once read, and counts every line feed.
//
// The list is mapped under the guard of MappedFile.h: a list that another
// program truncates while it is open reads as NUL bytes, it never kills
// the process. Records are checked on every access, so a damaged table
// never sends a read outside the list.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/AreaCollection.h"
#include "filelist/EntryParser.h"
#include "filelist/IndexFile.h"
#include "filelist/LineRec.h"
#include "filelist/MappedFile.h"
#include "ftn/AddressList.h"

namespace nivra {

class TAreaTemplates;

// Option bits given by the owner (plain constants: they mix with other
// bit sets).
inline constexpr uint32_t stoCreateIndex = 0x01;  // CREATEINDEX (OS/2 build: keep an index file)
inline constexpr uint32_t stoEraseList = 0x02;    // a temporary list: erase it once read (OS/2 build)
inline constexpr uint32_t stoCheckCrc = 0x04;     // CHECKCRC: no effect
inline constexpr uint32_t stoEraseIndex = 0x08;   // ERASEINDEX: erase the index at close, never write it

// Progress kinds: start, bytes scanned, lines built, lines read back.
enum : int { pkStart = 1, pkScan = 2, pkBuild = 3, pkReadBack = 4 };

// What Done did with the index file.
enum class TIndexWrite {
    NotKept,   // the build and options keep none, ERASEINDEX, or the list bears the index's name
    UpToDate,  // the reused index already held the table
    Written,
    Failed,  // the old index (or none) is left; IndexWriteErrno says why
};

enum class TLoadError {
    None,
    NotFound,      // no such file (or a path through a non-directory)
    NotRegular,    // a directory, FIFO, device ...
    NoPermission,  // not readable for us
    CannotOpen,    // any other reason the file cannot be opened
    Empty,         // 0 bytes
    TooLarge,      // offsets and line numbers are signed 32-bit: 2 GiB or
                   // 2^31 lines and more cannot be held
    NoMemory,      // the list or its table could not be held
};

// A short English reason for a box's second line, tools and traces ("" for
// None): the viewer and nivra-list say the same.
const char* LoadErrorText(TLoadError error);

// The line count of a list with `feeds` line feeds (less the DOS build's
// final one): one more. False when that is not a signed 32-bit number, as a
// list of 2^31 - 1 line feeds under 2 GiB would give.
bool LinesFromFeeds(std::size_t feeds, int32_t& lines);

class TListStore {
public:
    TListStore();
    virtual ~TListStore();
    TListStore(const TListStore&) = delete;
    TListStore& operator=(const TListStore&) = delete;

    // Loads the list; false (and LoadError set) when it cannot be shown.
    // Called once per store: opening a list again means a new store.
    bool Init(const std::string& fileName, uint32_t options);
    virtual bool IsLoaded() const { return loaded_; }
    // Called during Init only; does nothing here.
    virtual void Progress(int kind, int32_t value);
    // Writes the index back (when the build and options say so) and
    // releases the list. Idempotent; the destructor calls it.
    void Done();

    // Templates for area detection, as the store's maker holds them (the
    // table read from the configuration, or a test's own); none until set,
    // so a store never reads a table another owner installed. Set before
    // Init; null means no areas.
    void SetTemplates(const TAreaTemplates* templates);
    // The parser switches of this list (entries, short addresses, the
    // index's fingerprint); default: ParserSwitches{}. Stores loaded side by
    // side under different settings never share them. Set before Init.
    // After Init, Switches().page is the list's page (guessed there when
    // guessPage was set).
    void SetSwitches(const ParserSwitches& switches);
    const ParserSwitches& Switches() const { return switches_; }

    // How Init shares the load out; for tests and benchmarks, the results
    // never depend on it. `threads` counts the caller: 0 (the default) is
    // as many as the machine has, but one for lists under 4 MiB. Pieces of
    // `pieceBytes` (0: 1 MiB) are handed out. Set before Init.
    void SetThreads(int threads, std::size_t pieceBytes = 0);

    // Makes Init load only the lines that end within the first `bytes`
    // bytes (at least 256: the first line alone when none ends there, as
    // much of it as a line holds), as the whole list's build gives them: a
    // first screen to show while the whole list loads in another store.
    // Such a store keeps and erases no file, and its line count, CRC, areas
    // and addresses are its part's. Set before Init.
    void SetPreview(std::size_t bytes) { previewBytes_ = bytes < 256 ? 256 : bytes; }
    bool IsPreview() const { return previewBytes_ > 0; }

    // Line access; 0 <= n < LineCount() is the caller's duty.
    void GetLine(int32_t n, TLineInfo& info) const;
    std::string GetLineText(int32_t n) const;
    // How many lines GetLine and GetLineText have handed out: what a view
    // costs to draw, so its tests can show that moving the focus reads only
    // the rows it shows.
    uint64_t LinesRead() const { return linesRead_; }
    // The list's bytes as read (empty before a load).
    std::string_view Bytes() const { return {reinterpret_cast<const char*>(list_.Data()), list_.Size()}; }
    // The text without copying; valid while the store is loaded.
    std::string_view LineText(int32_t n) const {
        const uint8_t* r = RecAt(n);
        const auto off = static_cast<int32_t>(GetLe32(r + 4));
        if (off < 0 || off >= listSize_) return {};
        const std::size_t room = static_cast<std::size_t>(listSize_ - off);
        const std::size_t len = r[1] < kMaxLineLen ? r[1] : kMaxLineLen;
        return {reinterpret_cast<const char*>(list_.Data()) + off, len < room ? len : room};
    }
    TLineRec GetLineRec(int32_t n) const { return DecodeLineRec(RecAt(n)); }
    // The size of line n's file entry as the list writes it, 64-bit: the
    // record's when it is below 2^31 - 1, else read again from the line
    // under the rules the table was built with (kSaturatedSize). 0 when
    // the line is no file entry. Every user of sizes (totals, tagging,
    // status line, transfer times) goes through this.
    int64_t EntrySize(int32_t n) const;
    uint8_t LineTypeFlags(int32_t n) const { return RecAt(n)[0]; }
    // Replaces byte 0 (type and flags) of line n's record.
    void SetLineFlags(int32_t n, uint8_t typeFlags);

    std::array<uint8_t, kIndexHeaderSize> GetHeaderCopy() const;
    TIndexHeader Header() const;

    const std::string& FileName() const { return fileName_; }
    const std::string& IndexName() const { return indexName_; }
    int32_t ListSize() const { return listSize_; }
    int32_t ListTime() const { return listTime_; }
    uint32_t ListCRC() const { return listCrc_; }
    int32_t LineCount() const { return lineCount_; }
    int MaxLineLen() const { return maxLineLen_; }
    uint32_t Options() const { return options_; }
    int64_t IndexSize() const { return static_cast<int64_t>(table_.Size()); }
    uint32_t IndexBodyCRC() const { return indexBodyCrc_; }
    // True when Init took the table over from a valid index file.
    bool IndexReused() const { return reused_; }
    // True when the list's own name is its index name (X.VDX opened as a
    // list), which is then never written.
    bool ListIsItsIndex() const { return noIndex_; }
    // True when Done will leave an index holding the marks (the build and
    // options keep one, and the list is not its own index name).
    bool KeepsIndex() const;
    // After Done: what became of the index file.
    TIndexWrite IndexWriteResult() const { return indexWrite_; }
    int IndexWriteErrno() const { return indexWriteErrno_; }

    TLoadError LoadError() const { return error_; }
    // LoadErrorText(LoadError()).
    const char* LoadErrorText() const { return nivra::LoadErrorText(error_); }

    // Read by the viewer directly; it adds its configured address itself.
    TAddressList Addresses{5, 5};
    TAreaCollection Areas;

private:
    struct LinePiece;
    // What the building pass needs of most lines, packed tighter than the
    // records and the text, so following the workers stays cheap.
    // Left uninitialised on purpose: the workers write every one, on their
    // own threads, before it is read.
    struct LineHead {
        uint8_t length;
        uint8_t first;  // the first byte, 0 for an empty line
    };

    bool Fail(TLoadError e);
    bool MapList(int fd);
    bool ScanList();
    bool TryReuseIndex();
    using ChunkWork = std::function<void(int piece, std::size_t from, std::size_t to)>;
    uint32_t ScanCrc(const uint8_t* data, std::size_t size, std::size_t piece, const ChunkWork& alsoDo);
    uint32_t ScanIndexBody(bool& sane);
    void ReportLines(int kind, int32_t from, int32_t to);
    std::size_t PieceBytes() const;
    void GuessPage(int fd, std::size_t fileSize);
    void BuildTable();
    std::vector<LinePiece> PlanLinePieces() const;
    void SplitAndParse(const LinePiece& piece, int32_t endLine, const ParserSwitches& switches,
                       bool dosRules);
    void ReadBack();
    // The build and options keep an index file at all.
    bool KeepsIndexFile() const;
    void RestampReusedHeader(int longestHeaderLine);
    void MarkHeaderLines(int32_t n, int k);
    void ScanHeaderAddresses(std::string_view text, FtnAddress& scan, TLineRec& rec);
    void ScanHeaderLine(int32_t n, FtnAddress& scan, bool& entrySeen);
    void AddArea(const TAreaRec& area);
    void WriteHeader(const TIndexHeader& h);
    void WriteIndexBack();

    const uint8_t* RecAt(int32_t n) const {
        return table_.Data() + kIndexHeaderSize + 16 * static_cast<std::size_t>(n);
    }
    uint8_t* MutableRecAt(int32_t n) {
        return table_.MutableData() + kIndexHeaderSize + 16 * static_cast<std::size_t>(n);
    }

    std::string fileName_;
    std::string indexName_;
    int32_t listSize_ = 0;
    int32_t listTime_ = 0;
    uint32_t listCrc_ = 0;
    int32_t lineCount_ = 0;
    int maxLineLen_ = 0;
    uint32_t options_ = 0;
    bool loaded_ = false;
    bool reused_ = false;
    bool dirty_ = false;    // the table differs from the index file on disk
    bool noIndex_ = false;  // the index name is the list itself
    uint32_t indexBodyCrc_ = 0;
    TIndexWrite indexWrite_ = TIndexWrite::NotKept;
    int indexWriteErrno_ = 0;
    TLoadError error_ = TLoadError::None;
    const TAreaTemplates* templates_ = nullptr;
    std::unique_ptr<TAreaTemplates> pageTemplates_;   // templates_ in the list's page
    const TAreaTemplates* givenTemplates_ = nullptr;  // what pageTemplates_ was made from
    // The rules the table was built with (a reused one: the same, by its
    // fingerprint), for reading a saturated size again later.
    ParserSwitches switches_{};
    bool dosRules_ = false;

    TMappedFile list_;
    TMappedFile table_;
    int threadsWanted_ = 0;
    std::size_t previewBytes_ = 0;
    bool previewCut_ = false;  // a preview that ends before the list does
    std::size_t pieceWanted_ = 0;
    int threads_ = 1;
    std::vector<std::size_t> pieceFeeds_;    // line feeds of each piece of the list
    std::vector<int32_t> headerLines_;       // reused table: lines typed as area headers, in order
    int longestOutsideHeaders_ = 0;          // reused table: longest line not typed as an area header
    std::unique_ptr<LineHead[]> lineHeads_;  // while a table is built
    mutable uint64_t linesRead_ = 0;
};

}  // namespace nivra
