#include "freq/NetmailWriter.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "config/Debug.h"
#include "freq/FreqFiles.h"
#include "freq/MsgSerial.h"
#include "freq/RequestLog.h"
#include "freq/StoredMessage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

// The number of a "N.msg" name (any case); 0 when the name part is not a
// decimal number that fits 16 bits.
int MsgNumberOf(std::string_view name) {
    // Both -1 and 0 fail the caller's n > 0 test. Five characters make the shortest possible name,
    // one digit and the suffix.
    if (name.size() < 5 || AsciiLower(name.substr(name.size() - 4)) != ".msg") return -1;
    std::string_view digits = name.substr(0, name.size() - 4);
    // At most nine digits keep n within an int, as 999999999 still fits. For 12.MSG the loop gives
    // 1, then 1 * 10 + 2 = 12.
    if (digits.empty() || digits.size() > 9) return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= kMaxMsgNumber ? n : 0;
}

bool IsPlainFileAt(const std::string& dir, const char* name) {
    struct stat st {};
    return ::stat(JoinPath(dir, name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The control lines, then a text a reader sees: the requested names with
// their descriptions. Tossers drop a netmail that holds control lines
// only as "empty", so the text is never left out.
std::vector<std::string> MessageLines(const TFreq& freq) {
    std::vector<std::string> lines{kPidLine};
    for (const std::string& d : freq.Desc)
        lines.push_back(d.empty() ? std::string()
                                  : "\x01"
                                    "DESC " +
                                        d);
    lines.emplace_back();
    for (const TFreq& part : JoinedParts(freq)) {
        std::string line = PrintableText(part.FileName.empty() ? std::string("(no name)") : part.FileName);
        if (!part.Desc.empty() && !part.Desc[0].empty()) line += "  " + PrintableText(part.Desc[0]);
        lines.push_back(std::move(line));
        for (std::size_t i = 1; i < part.Desc.size(); ++i)
            if (!part.Desc[i].empty()) lines.push_back("    " + PrintableText(part.Desc[i]));
    }
    return lines;
}

}  // namespace

std::string NetmailDir(const TFreqSettings& settings) {
    const std::string& dir = settings.NetmailPath;
    return dir.empty() ? std::string(".") : dir;
}

bool ListMsgNumbers(const std::string& dir, std::vector<bool>& used, std::string& error) {
    used.assign(kMaxMsgNumber + 1, false);
    if (!IsDirectory(dir)) {
        struct stat st {};
        error = ::stat(dir.c_str(), &st) == 0
                    ? "The netmail directory " + dir + " (NETMAILPATH) is not a directory"
                    : "The netmail directory " + dir + " (NETMAILPATH) does not exist; it is not created";
        return false;
    }
    RemoveStaleTemporaries(dir);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        error = "Cannot read the netmail directory " + dir + ": " + ErrnoText(errno);
        return false;
    }
    while (dirent* e = ::readdir(d)) {
        int n = MsgNumberOf(e->d_name);
        if (n > 0 && IsPlainFileAt(dir, e->d_name)) used[static_cast<std::size_t>(n)] = true;
    }
    ::closedir(d);
    return true;
}

int ReadHighWaterMark(const std::string& dir) {
    // Tossers read "1.msg" only; another spelling is used when that is all
    // there is.
    std::string name = "1.msg";
    if (!IsPlainFileAt(dir, name.c_str())) name = FindNoCase(dir, name);
    if (name.empty()) return 0;
    const TFileBytes first = ReadWholeFile(JoinPath(dir, name));
    const std::string& bytes = first.bytes;
    if (!first || bytes.size() < kReplyToOffset + 2) return 0;
    return static_cast<unsigned char>(bytes[kReplyToOffset]) |
           static_cast<unsigned char>(bytes[kReplyToOffset + 1]) << 8;
}

bool ScanNetmailDir(TCreateRun& run) {
    run.MsgBase = 0;
    const std::string dir = NetmailDir(run.Env.Settings);
    if (!ListMsgNumbers(dir, run.MsgUsed, run.DirError)) {
        run.MsgUsed.clear();
        return false;
    }
    // A tosser exports only the messages above its high-water mark, which
    // stays when the operator deletes the messages that were sent.
    run.MsgBase = ReadHighWaterMark(dir);
    if (!run.Env.Settings.OptimalMsgFill)
        for (int n = kMaxMsgNumber; n > run.MsgBase; --n)
            if (run.MsgUsed[static_cast<std::size_t>(n)]) {
                run.MsgBase = n;
                break;
            }
    return true;
}

uint16_t FindHighestMsgNumber(const std::string& dir) {
    std::vector<bool> used;
    std::string error;
    // An unreadable directory and one without messages both give 0; the reason is dropped.
    if (!ListMsgNumbers(dir, used, error)) return 0;
    for (int n = kMaxMsgNumber; n > 0; --n)
        if (used[static_cast<std::size_t>(n)]) return static_cast<uint16_t>(n);
    return 0;
}

namespace {

// What stops a freq before anything is written; false with run.Error set.
bool Writable(const TFreq& freq, TCreateRun& run) {
    if (run.Mode != TRequestMode::Netmail) {
        run.Error = "Netmail is not the configured MODE";
        return false;
    }
    // A name cut to fit the subject field would ask for another file, and
    // the line would still be marked requested.
    if (freq.FileName.size() > kMaxSubjectLength) {
        // Cut at a character's start: a UTF-8 name's letter stays whole.
        std::size_t cut = 20;
        if (freq.Page == TCodePage::Utf8)
            while (cut > 0 && (static_cast<unsigned char>(freq.FileName[cut]) & 0xC0) == 0x80) --cut;
        run.Error = "The file name " + PrintableText(freq.FileName.substr(0, cut)) +
                    "... is longer than the " + std::to_string(kMaxSubjectLength) +
                    " characters a netmail subject holds";
        run.ErrorPage = freq.Page;
        return false;
    }
    // The directory is listed again when the run began without it, so that
    // a directory made since is used; it is never made here.
    if (run.MsgUsed.empty() && !ScanNetmailDir(run)) {
        run.Error = run.DirError;
        return false;
    }
    return true;
}

// Gives the written file the next free number of the run.
bool Number(TPublishBatch& batch, int file, const std::string& dir, TCreateRun& run) {
    for (int n = std::max(kFirstMsgNumber, run.MsgBase + 1); n <= kMaxMsgNumber; ++n) {
        if (run.MsgUsed[static_cast<std::size_t>(n)]) continue;
        const std::string name = std::to_string(n) + ".msg";
        DebugTrace("Freq/CreateNetMailFreq", "MsgName=" + JoinPath(dir, name));
        std::string error;
        switch (batch.Name(file, name, error)) {
            case TPublish::Written:
                run.MsgUsed[static_cast<std::size_t>(n)] = true;
                // Every number up to n is taken now: the next message
                // starts above it instead of walking the run's numbers again.
                run.MsgBase = n;
                return true;
            case TPublish::Exists:  // written by someone else since the listing
                run.MsgUsed[static_cast<std::size_t>(n)] = true;
                continue;
            case TPublish::Failed:
                DebugTrace("Freq/CreateNetMailFreq", "Cannot create file " + JoinPath(dir, name));
                run.Error = error;
                return false;
        }
    }
    run.Error = "No free message number above " + std::to_string(run.MsgBase) + " in " + dir +
                " (numbers end at 65535; OPTIMALMSGFILL YES reuses free lower numbers)";
    return false;
}

}  // namespace

bool CreateNetMailFreq(const TFreq& freq, TCreateRun& run) {
    std::vector<bool> ok;
    CreateNetMailFreqs({&freq}, run, ok);
    return ok[0];
}

void CreateNetMailFreqs(const std::vector<const TFreq*>& freqs, TCreateRun& run, std::vector<bool>& ok) {
    ok.assign(freqs.size(), false);
    const std::string dir = NetmailDir(run.Env.Settings);
    TPublishBatch batch(dir, run.Env.Write);
    std::vector<int> files(freqs.size(), -1);
    for (std::size_t i = 0; i < freqs.size(); ++i) {
        const TFreq& freq = *freqs[i];
        if (!Writable(freq, run)) continue;
        TMsgInfo info = FillMsgInfo(freq.From, freq.To, freq.FileName, freq.Attr, run.Env.Now());
        info.Serial = NextMsgSerial();
        files[i] = batch.Add(WriteStoredMessage(info, MessageLines(freq)), run.Error);
    }
    // Each message whole on disk before it gets its name, the names on
    // disk (one flush of the directory) before any counts as written.
    batch.Flush();
    bool named = false;
    for (std::size_t i = 0; i < freqs.size(); ++i)
        if (files[i] >= 0) named |= ok[i] = Number(batch, files[i], dir, run);
    if (named) batch.SyncDir();
}

}  // namespace nivra
