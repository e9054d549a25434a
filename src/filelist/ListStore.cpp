#include "filelist/ListStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "filelist/AreaTemplate.h"
#include "filelist/CodePageGuess.h"
#include "filelist/Crc32.h"
#include "filelist/PieceRun.h"
#include "platform/DosTime.h"
#include "platform/Profile.h"

namespace nivra {

namespace {

constexpr std::size_t kScanBlock = 4096;                   // DOS rhythm: report every 16 blocks
constexpr std::size_t kScanBlockOs2 = 16384;               // OS/2 rhythm: report every block
constexpr std::size_t kChunk = 16 * kScanBlock;            // what is processed between reports
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;  // the share of one thread at a time
// Below this, starting threads costs more than it saves.
constexpr std::size_t kMinParallelBytes = std::size_t{4} << 20;
// Beyond this many, the threads wait on memory rather than work.
constexpr int kMaxThreads = 16;

// Closes a descriptor on every way out of Init.
struct FdGuard {
    int fd = -1;
    ~FdGuard() {
        if (fd >= 0) ::close(fd);
    }
};

TLoadError OpenError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return TLoadError::NotFound;
        case EACCES:
        case EPERM:
            return TLoadError::NoPermission;
        default:
            return TLoadError::CannotOpen;
    }
}

// Opens `path` for reading when it is a regular file, else -1 and `why`.
// Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none
// comes; the flag is dropped again once the file is known to be a plain one.
int OpenRegularFile(const std::string& path, struct stat& st, TLoadError& why) {
    FdGuard g{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    why = TLoadError::CannotOpen;
    if (g.fd < 0) {
        why = OpenError(errno);
        return -1;
    }
    if (::fstat(g.fd, &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        why = TLoadError::NotRegular;
        return -1;
    }
    const int flags = ::fcntl(g.fd, F_GETFL);
    if (flags < 0 || ::fcntl(g.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return -1;
    why = TLoadError::None;
    return std::exchange(g.fd, -1);
}

// The bytes of a preview of at most `limit` bytes: up to the last line feed
// within them, so that no line is cut short.
int32_t PreviewSize(int fd, int32_t size, std::size_t limit) {
    if (static_cast<std::size_t>(size) <= limit) return size;
    std::string head(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::pread(fd, head.data() + got, limit - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    const std::size_t lf = std::string_view(head.data(), got).rfind('\n');
    return static_cast<int32_t>(lf == std::string_view::npos ? got : lf + 1);
}

}  // namespace

TListStore::TListStore() = default;

TListStore::~TListStore() { Done(); }

void TListStore::Progress(int /*kind*/, int32_t /*value*/) {}

void TListStore::SetTemplates(const TAreaTemplates* templates) { templates_ = templates; }

void TListStore::SetSwitches(const ParserSwitches& switches) { switches_ = switches; }

void TListStore::SetThreads(int threads, std::size_t pieceBytes) {
    threadsWanted_ = std::max(threads, 0);
    pieceWanted_ = pieceBytes;
}

bool TListStore::Fail(TLoadError e) {
    error_ = e;
    list_.Close();
    table_.Close();
    lineHeads_.reset();
    return false;
}

bool TListStore::Init(const std::string& fileName, uint32_t options) {
    options_ = options;
    fileName_ = fileName;
    indexName_ = IndexNameFor(fileName);
    dosRules_ = IsDosBuild();
    struct stat st {};
    TLoadError why = TLoadError::None;
    FdGuard list{OpenRegularFile(fileName, st, why)};
    if (list.fd < 0) return Fail(why);
    if (st.st_size == 0) return Fail(TLoadError::Empty);
    if (st.st_size > std::numeric_limits<int32_t>::max()) return Fail(TLoadError::TooLarge);
    // A list whose own name is its index name (X.VDX opened as a list) must
    // never be replaced or erased as its index.
    struct stat ist {};
    noIndex_ = indexName_ == fileName_ ||
               (::stat(indexName_.c_str(), &ist) == 0 && ist.st_dev == st.st_dev && ist.st_ino == st.st_ino);
    listSize_ = static_cast<int32_t>(st.st_size);
    if (previewBytes_ > 0) {
        noIndex_ = true;
        options_ &= ~(stoEraseList | stoEraseIndex | stoCreateIndex);
        listSize_ = PreviewSize(list.fd, listSize_, previewBytes_);
        previewCut_ = listSize_ < st.st_size;
        if (listSize_ == 0) return Fail(TLoadError::Empty);
    }
    listTime_ = static_cast<int32_t>(PackDosDateTime(st.st_mtime));
    threads_ = threadsWanted_ > 0
                   ? threadsWanted_
                   : ThreadsFor(static_cast<std::size_t>(listSize_), kMinParallelBytes, kMaxThreads);
    Progress(pkStart, 1);
    if (!list_.Open(list.fd, static_cast<std::size_t>(listSize_))) return Fail(TLoadError::NoMemory);
    if (switches_.guessPage) GuessPage(list.fd, static_cast<std::size_t>(st.st_size));
    // Converted from the table given, never from an earlier Init's copy.
    if (pageTemplates_ != nullptr && templates_ == pageTemplates_.get()) templates_ = givenTemplates_;
    if (switches_.page != TCodePage::Cp866 && templates_ != nullptr) {
        givenTemplates_ = templates_;
        pageTemplates_ = std::make_unique<TAreaTemplates>(TemplatesInPage(*templates_, switches_.page));
        templates_ = pageTemplates_.get();
    }
    if (!ScanList()) return Fail(TLoadError::TooLarge);
    if (!noIndex_ && TryReuseIndex()) {
        reused_ = true;
        ReadBack();
    } else {
        lineHeads_.reset(new (std::nothrow) LineHead[static_cast<std::size_t>(lineCount_)]);
        if (!lineHeads_ || !table_.Allocate(kIndexHeaderSize + 16 * static_cast<std::size_t>(lineCount_)))
            return Fail(TLoadError::NoMemory);
        BuildTable();
        dirty_ = true;
    }
    if (IsOs2Build() && (options_ & stoEraseList)) ::unlink(fileName_.c_str());
    loaded_ = true;
    return true;
}

// Before any line is parsed: the page says which bytes are letters of a
// name. A preview guesses from the whole list, as the whole load will.
void TListStore::GuessPage(int fd, std::size_t fileSize) {
    switches_.guessPage = false;
    if (!previewCut_) {
        switches_.page = GuessCodePage(Bytes());
        return;
    }
    TMappedFile whole;
    switches_.page = whole.Open(fd, fileSize)
                         ? GuessCodePage({reinterpret_cast<const char*>(whole.Data()), whole.Size()})
                         : GuessCodePage(Bytes());
}

std::size_t TListStore::PieceBytes() const { return pieceWanted_ > 0 ? pieceWanted_ : kPieceBytes; }

// The CRC of each piece apart, on as many threads as Init chose, with
// `alsoDo(piece, from, to)` run over the same bytes in cache-sized chunks
// while they are still close. The pieces are joined in order here, on the
// calling thread, which also reports the same progress values in the same
// order as a single pass would: every `step` bytes, announced before the
// piece holding them is taken over (with several threads, in bursts).
uint32_t TListStore::ScanCrc(const uint8_t* data, std::size_t size, std::size_t piece,
                             const ChunkWork& alsoDo) {
    const auto count = static_cast<int>((size + piece - 1) / piece);
    std::vector<uint32_t> crcs(static_cast<std::size_t>(count), 0);
    TPieceRun run(count, threads_, [&](int i) {
        const std::size_t at = static_cast<std::size_t>(i) * piece;
        const std::size_t end = std::min(size, at + piece);
        uint32_t crc = 0;
        for (std::size_t p = at; p < end; p += kChunk) {
            const std::size_t n = std::min(kChunk, end - p);
            crc = Crc32Update(crc, data + p, n);
            alsoDo(i, p, p + n);
        }
        crcs[static_cast<std::size_t>(i)] = crc;
    });
    const std::size_t step = IsOs2Build() ? kScanBlockOs2 : kChunk;
    uint32_t crc = 0;
    std::size_t reported = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * piece;
        const std::size_t end = std::min(size, at + piece);
        for (; reported < end; reported += step) Progress(pkScan, static_cast<int32_t>(reported));
        run.WaitFor(i);
        crc = Crc32Combine(crc, crcs[static_cast<std::size_t>(i)], end - at);
    }
    return crc;
}

bool LinesFromFeeds(std::size_t feeds, int32_t& lines) {
    if (feeds >= static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return false;
    lines = static_cast<int32_t>(feeds + 1);
    return true;
}

bool TListStore::ScanList() {
    const uint8_t* data = list_.Data();
    const std::size_t size = list_.Size();
    const std::size_t piece = PieceBytes();
    pieceFeeds_.assign((size + piece - 1) / piece, 0);
    listCrc_ = ScanCrc(data, size, piece, [&](int i, std::size_t from, std::size_t to) {
        pieceFeeds_[static_cast<std::size_t>(i)] += CountLineFeeds(data + from, to - from);
    });
    std::size_t feeds = 0;
    for (std::size_t f : pieceFeeds_) feeds += f;
    // The DOS build does not let a final line feed open another, empty
    // line. A final CR alone does not count: it ends no line.
    // A preview ends at a line feed that the next line follows.
    if ((IsDosBuild() || previewCut_) && size > 0 && data[size - 1] == '\n') --feeds;
    return LinesFromFeeds(feeds, lineCount_);
}

// A record the build could have written for a list of `listSize` bytes. A
// CRC only says the file is as it was written, not who wrote it: anything
// else is taken for a damaged index.
namespace {
bool SaneRecord(const uint8_t* r, int32_t listSize) {
    const uint8_t type = r[0] & kLineTypeMask;
    if (type < ltFileEntry || type > ltOther || r[1] > kMaxLineLen) return false;
    const auto offset = static_cast<int32_t>(GetLe32(r + 4));
    if (offset < 0 || offset > listSize || r[1] > listSize - offset) return false;
    return type != ltFileEntry || static_cast<int32_t>(GetLe32(r + 12)) > 0;
}
}  // namespace

// The body's CRC; on the way, the area headers' lines are noted (whole
// records per piece), so that the read-back need not visit every record,
// and every record is checked (`sane` false at the first bad one).
uint32_t TListStore::ScanIndexBody(bool& sane) {
    const uint8_t* body = table_.Data() + kIndexHeaderSize;
    const std::size_t size = table_.Size() - kIndexHeaderSize;
    const std::size_t piece = (PieceBytes() + kLineRecSize - 1) / kLineRecSize * kLineRecSize;
    const std::size_t count = (size + piece - 1) / piece;
    std::vector<std::vector<int32_t>> headers(count);
    // Written once per piece from locals: neighbouring slots share cache
    // lines, and a store per record would bounce them between the threads.
    std::vector<char> bad(count, 0);
    std::vector<int> longest(count, 0);
    const uint32_t crc = ScanCrc(body, size, piece, [&](int i, std::size_t from, std::size_t to) {
        const auto at = static_cast<std::size_t>(i);
        if (bad[at]) return;
        std::vector<int32_t>& heads = headers[at];
        int most = longest[at];
        bool wrong = false;
        for (std::size_t r = from; r < to; r += kLineRecSize) {
            const uint8_t* rec = body + r;
            if (!SaneRecord(rec, listSize_)) {
                wrong = true;
                break;
            }
            if ((rec[0] & kLineTypeMask) == ltAreaHeader)
                heads.push_back(static_cast<int32_t>(r / kLineRecSize));
            else if (rec[1] > most)
                most = rec[1];
        }
        longest[at] = most;
        if (wrong) bad[at] = 1;
    });
    sane = std::find(bad.begin(), bad.end(), char{1}) == bad.end();
    headerLines_.clear();
    for (const std::vector<int32_t>& h : headers) headerLines_.insert(headerLines_.end(), h.begin(), h.end());
    longestOutsideHeaders_ = count > 0 ? *std::max_element(longest.begin(), longest.end()) : 0;
    return crc;
}

// The table is taken over only when the header describes this very list
// and the settings that shaped the records, and the records are exactly
// this list's line count and match BodyCRC.
bool TListStore::TryReuseIndex() {
    // Anything but a regular file is no index; the rename at close puts a
    // real one in its place.
    struct stat st {};
    TLoadError why = TLoadError::None;
    FdGuard idx{OpenRegularFile(indexName_, st, why)};
    if (idx.fd < 0) return false;
    const auto want = static_cast<off_t>(kIndexHeaderSize + 16 * static_cast<std::size_t>(lineCount_));
    if (st.st_size <= static_cast<off_t>(kIndexHeaderSize) || st.st_size != want) return false;
    uint8_t head[kIndexHeaderSize];
    if (::pread(idx.fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return false;
    TIndexHeader h = DecodeIndexHeader(head);
    if (h.ListSize != listSize_ || h.ListTime != listTime_ || h.ListCRC != listCrc_) return false;
    // Written by the other build, under other parser switches or other
    // templates, the records and areas would not be this build's.
    if (h.Fingerprint != CurrentFingerprint(templates_, switches_)) return false;
    if (!table_.Open(idx.fd, static_cast<std::size_t>(want), true)) return false;
    bool sane = false;
    indexBodyCrc_ = ScanIndexBody(sane);
    if (indexBodyCrc_ != h.BodyCRC || !sane || table_.LostPages()) {
        table_.Close();
        return false;
    }
    return true;
}

std::string TListStore::GetLineText(int32_t n) const {
    ++linesRead_;
    return std::string(LineText(n));
}

void TListStore::GetLine(int32_t n, TLineInfo& info) const {
    ++linesRead_;
    TLineRec r = GetLineRec(n);
    info.TypeFlags = r.TypeFlags;
    info.ScanStart = r.ScanStart;
    info.SizeCol = r.SizeCol;
    info.DateCol = r.DateCol;
    info.DescCol = r.DescCol;
    info.Size = r.Size;
    info.Text.assign(LineText(n));
}

int64_t TListStore::EntrySize(int32_t n) const {
    const uint8_t* r = RecAt(n);
    if ((r[0] & kLineTypeMask) != ltFileEntry) return 0;
    const auto size = static_cast<int32_t>(GetLe32(r + 12));
    if (size != kSaturatedSize) return size;
    const EntryParse again = ParseEntryLine(LineText(n), switches_, dosRules_);
    return again.isEntry && again.fullSize > size ? again.fullSize : size;
}

void TListStore::SetLineFlags(int32_t n, uint8_t typeFlags) {
    uint8_t* r = MutableRecAt(n);
    if (r[0] == typeFlags) return;
    r[0] = typeFlags;
    dirty_ = true;
}

std::array<uint8_t, kIndexHeaderSize> TListStore::GetHeaderCopy() const {
    std::array<uint8_t, kIndexHeaderSize> copy{};
    if (table_.Data() != nullptr) std::memcpy(copy.data(), table_.Data(), kIndexHeaderSize);
    return copy;
}

TIndexHeader TListStore::Header() const {
    return table_.Data() != nullptr ? DecodeIndexHeader(table_.Data()) : TIndexHeader{};
}

void TListStore::WriteHeader(const TIndexHeader& h) { EncodeIndexHeader(h, table_.MutableData()); }

const char* LoadErrorText(TLoadError error) {
    switch (error) {
        case TLoadError::None:
            return "";
        case TLoadError::NotFound:
            return "file not found";
        case TLoadError::NotRegular:
            return "not a regular file";
        case TLoadError::NoPermission:
            return "permission denied";
        case TLoadError::CannotOpen:
            return "cannot open the file";
        case TLoadError::Empty:
            return "the file is empty";
        case TLoadError::TooLarge:
            return "too large (2 GiB or 2^31 lines)";
        case TLoadError::NoMemory:
            return "not enough memory";
    }
    return "";
}

bool TListStore::KeepsIndexFile() const { return IsDosBuild() || (options_ & stoCreateIndex); }

bool TListStore::KeepsIndex() const { return !noIndex_ && !(options_ & stoEraseIndex) && KeepsIndexFile(); }

// Stamps BodyCRC so the table, with every flag set meanwhile, passes the
// validity test next time. The DOS build always keeps its index; the OS/2
// build only with CREATEINDEX; ERASEINDEX wins over both.
void TListStore::WriteIndexBack() {
    TIndexHeader h = Header();
    h.BodyCRC = Crc32Update(0, table_.Data() + kIndexHeaderSize, table_.Size() - kIndexHeaderSize);
    WriteHeader(h);
    const bool keep = KeepsIndexFile();
    indexWrite_ = TIndexWrite::NotKept;
    if (noIndex_) {
        return;
    } else if (options_ & stoEraseIndex) {
        ::unlink(indexName_.c_str());
    } else if (keep && !dirty_) {
        indexWrite_ = TIndexWrite::UpToDate;
    } else if (keep) {
        // For the viewer a directory we cannot write just means no index
        // next time; tools report it.
        const bool written = WriteFileReplacing(indexName_, table_.Data(), table_.Size());
        indexWrite_ = written ? TIndexWrite::Written : TIndexWrite::Failed;
        indexWriteErrno_ = written ? 0 : errno;
    }
}

void TListStore::Done() {
    if (!loaded_) return;
    WriteIndexBack();
    loaded_ = false;
    list_.Close();
    table_.Close();
}

}  // namespace nivra
