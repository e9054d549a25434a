/*
 * Turns a freq into a stored netmail message and gives it a free number in the netmail directory.
 * ScanNetmailDir fills run.MsgUsed and run.MsgBase from a listing; CreateNetMailFreq walks upward
 * from there and lets PublishFile claim a name without replacing anything. The freqs of a run
 * share MsgUsed, which is updated after each claim; while it is empty, no listing has succeeded
 * yet.
 */
#include "freq/NetmailWriter.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "config/Debug.h"
#include "freq/FreqFiles.h"
#include "freq/RequestLog.h"
#include "freq/StoredMessage.h"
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
    struct stat st{};
    return ::stat(JoinPath(dir, name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> MessageLines(const TFreq& freq) {
    std::vector<std::string> lines{kPidLine};
    // The literal is split because D, E and C are hex digits and would otherwise be read as part
    // of the \x01 escape. Empty description lines stay empty, without the prefix.
    for (const std::string& d : freq.Desc) lines.push_back(d.empty() ? std::string() : "\x01" "DESC " + d);
    return lines;
}

}  // namespace

std::string NetmailDir() {
    const std::string& dir = FreqSettings().NetmailPath;
    return dir.empty() ? std::string(".") : dir;
}

bool ListMsgNumbers(const std::string& dir, std::vector<bool>& used, std::string& error) {
    used.assign(kMaxMsgNumber + 1, false);
    if (!IsExistingDir(dir)) {
        struct stat st{};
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
        // A directory called 12.msg is not marked here, but PublishFile reports Exists for it and
        // the number is passed over.
        if (n > 0 && IsPlainFileAt(dir, e->d_name)) used[static_cast<std::size_t>(n)] = true;
    }
    ::closedir(d);
    return true;
}

bool ScanNetmailDir(TCreateRun& run) {
    run.MsgBase = 0;
    if (!ListMsgNumbers(NetmailDir(), run.MsgUsed, run.DirError)) {
        // ListMsgNumbers sizes the vector even when it fails; emptying it makes the next freq try
        // the listing again.
        run.MsgUsed.clear();
        return false;
    }
    // The highest number in use becomes the base. With OptimalMsgFill the base stays 0, so gaps
    // are filled from kFirstMsgNumber up.
    if (!FreqSettings().OptimalMsgFill)
        for (int n = kMaxMsgNumber; n > 0 && run.MsgBase == 0; --n)
            if (run.MsgUsed[static_cast<std::size_t>(n)]) run.MsgBase = n;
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

bool CreateNetMailFreq(const TFreq& freq, TCreateRun& run) {
    if (run.Mode != fmNetmail) {
        run.Error = "Netmail is not the configured MODE";
        return false;
    }
    // A name cut to fit the subject field would ask for another file, and
    // the line would still be marked requested.
    if (freq.FileName.size() > kMaxSubjectLength) {
        run.Error = "The file name " + PrintableText(freq.FileName.substr(0, 20)) + "... is longer than the " +
                    std::to_string(kMaxSubjectLength) + " characters a netmail subject holds";
        return false;
    }
    const std::string dir = NetmailDir();
    // The directory is listed again when the run began without it, so that
    // a directory made since is used; it is never made here.
    if (run.MsgUsed.empty() && !ScanNetmailDir(run)) {
        run.Error = run.DirError;
        return false;
    }
    const std::string bytes =
        WriteStoredMessage(FillMsgInfo(freq.From, freq.To, freq.FileName, freq.Attr), MessageLines(freq));
    // With a base of 57 the first try is 58, unless kFirstMsgNumber is higher. MsgBase stays put
    // as messages are written; MsgUsed is what moves the next freq on to 59.
    for (int n = std::max(kFirstMsgNumber, run.MsgBase + 1); n <= kMaxMsgNumber; ++n) {
        if (run.MsgUsed[static_cast<std::size_t>(n)]) continue;
        const std::string name = std::to_string(n) + ".msg";
        DebugTrace("Freq/CreateNetMailFreq", "MsgName=" + JoinPath(dir, name));
        std::string error;
        switch (PublishFile(dir, name, bytes, false, error)) {
            case TPublish::Written:
                run.MsgUsed[static_cast<std::size_t>(n)] = true;
                return true;
            case TPublish::Exists:  // written by someone else since the listing
                run.MsgUsed[static_cast<std::size_t>(n)] = true;
                // This continues the for loop, not the switch, so the next number is tried with
                // the same bytes.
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

}  // namespace nivra
