/*
 * Saves the input histories as lines of list number, tab and escaped text below a header line, and
 * reads them back. A merge takes the lock, reads the file again under it, puts the caller's texts
 * ahead of the file's, writes a temporary file and renames it over the old one. The lock has to
 * cover that whole sequence, or two programs could each start from the same old contents and the
 * later rename would drop the earlier one's texts. Reading takes no lock and relies on the rename.
 */
#include "config/LastingHistory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/StateDir.h"

namespace nivra {

namespace {

constexpr const char* kHeader = "nivra-history 1";

// Keeps a text on one line of the file. The backslash is doubled too, so that a typed backslash
// followed by n comes back as those two characters and not as a line feed.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// Reverses Escape. On false, `out` may hold the part decoded so far, so the caller must drop it.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\\') {
            out += text[k];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and is an error.
        if (++k == text.size()) return false;
        switch (text[k]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Holds an exclusive lock on the file beside the history while it lives:
// the history itself is replaced by rename, so it cannot carry the lock.
class TLock {
public:
    explicit TLock(const std::string& path) {
        // Close-on-exec matters here: a flock lock belongs to the open file, so a child program
        // inheriting the descriptor could keep the lock after this object is gone.
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        int rc;
        // A signal can interrupt the wait for another holder; only that case is retried.
        while ((rc = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            ::close(fd_);
            // Marks the lock as not held and keeps the destructor from closing the descriptor
            // again.
            fd_ = -1;
        }
    }
    ~TLock() {
        // Closing the descriptor releases the lock; the .lock file itself stays on disk.
        if (fd_ >= 0) ::close(fd_);
    }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

std::string LastingHistoryFile() {
    // A variable set to nothing counts as unset, and NO is matched in upper case only.
    if (const char* own = std::getenv("NIVRA_HISTORY"); own != nullptr && *own != 0)
        return std::string(own) == "NO" ? std::string() : std::string(own);
    const std::string state = UserStateDir();
    return state.empty() ? std::string() : JoinPath(state, "history");
}

THistoryLists ReadLastingHistory(const std::string& path, std::string* why) {
    THistoryLists lists;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lists;
    std::string line;
    // Returns fresh empty lists, so lines already parsed before the bad one are dropped as well.
    auto damaged = [&](const std::string& what) {
        if (why != nullptr) *why = path + ": " + what + "; the history file is ignored";
        return THistoryLists{};
    };
    if (!std::getline(in, line) || line != kHeader) return damaged("not a history file");
    for (int n = 2; std::getline(in, line); ++n) {
        const std::size_t tab = line.find('\t');
        // The order of the checks below matters: the tab is tested before `tab + 1` is used, and
        // std::stoi runs only on one to three digits, so it cannot throw.
        const std::string id = line.substr(0, tab);
        std::string text;
        if (tab == std::string::npos || id.empty() || id.size() > 3 ||
            id.find_first_not_of("0123456789") != std::string::npos || std::stoi(id) > 255 ||
            !Unescape(line.substr(tab + 1), text))
            return damaged("line " + std::to_string(n) + " is damaged");
        lists[static_cast<std::uint8_t>(std::stoi(id))].push_back(std::move(text));
    }
    return lists;
}

bool MergeLastingHistory(const std::string& path, const THistoryLists& lists, int limit, std::string* why) {
    auto fail = [&](const std::string& what) {
        if (why != nullptr) *why = path + ": " + what;
        return false;
    };
    // A directory that cannot be made leaves the lock below to fail and say so.
    static_cast<void>(MakeDirectories(DirName(path)));
    const TLock lock(path);
    if (!lock.Held()) return fail(std::string("cannot lock: ") + std::strerror(errno));
    // Reads without `why`: a damaged file counts as empty here and is replaced by the write below.
    THistoryLists merged = ReadLastingHistory(path);
    // A negative limit becomes 0; cast directly it would turn into a huge count.
    const auto keep = static_cast<std::size_t>(std::max(limit, 0));
    // With own texts a, b, the file's b, c and a limit of 3 the result is a, b, c; a limit of 2
    // leaves a, b.
    for (const auto& [id, texts] : lists) {
        std::vector<std::string> list;
        const std::vector<std::string>& before = merged[id];
        for (const std::vector<std::string>* from : {&texts, &before})
            for (const std::string& t : *from)
                if (list.size() < keep && std::find(list.begin(), list.end(), t) == list.end())
                    list.push_back(t);
        merged[id] = std::move(list);
    }
    std::ostringstream text;
    text << kHeader << '\n';
    // The cut applies to lists that only the file holds too. An empty list writes no line and so
    // disappears from the file.
    for (const auto& [id, texts] : merged)
        for (std::size_t k = 0; k < std::min(texts.size(), keep); ++k)
            text << static_cast<int>(id) << '\t' << Escape(texts[k]) << '\n';
    const std::string bytes = text.str();
    // Lies in the same directory, as rename cannot cross file systems, and carries the process id.
    const std::string temp = path + ".new" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(std::string("cannot write: ") + std::strerror(errno));
    // The data is flushed to disk before the rename, so that a crash does not leave the new name
    // on unwritten contents.
    bool ok =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    // Saved now because close may change errno.
    const int error = errno;
    // close stands first so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        // If `ok` still holds, the rename failed and errno is its own.
        const int e = ok ? errno : error;
        ::unlink(temp.c_str());
        return fail(std::string("cannot write: ") + std::strerror(e));
    }
    return true;
}

}  // namespace nivra
