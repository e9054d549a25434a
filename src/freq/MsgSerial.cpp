#include "freq/MsgSerial.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "freq/FreqFiles.h"
#include "platform/Paths.h"
#include "platform/StateDir.h"

namespace nivra {

namespace {

// The last serial of this process, for the file-less fallback.
std::atomic<uint32_t>& ProcessLast() {
    static std::atomic<uint32_t> last{0};
    return last;
}

uint32_t After(uint32_t last, uint64_t now) {
    const uint32_t clock = static_cast<uint32_t>(now);  // wraps in 2106
    // Zero stands for "no serial" in some readers: never give it out.
    const uint32_t next = last + 1 == 0 ? 1 : last + 1;
    return clock > next ? clock : next;
}

uint32_t ParseSerial(const std::string& text) {
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > UINT32_MAX) return 0;
    }
    return static_cast<uint32_t>(v);
}

// Reads, advances and writes back the file's serial under its lock; false
// when the file cannot be used.
bool TakeFromFile(const std::string& file, uint64_t now, uint32_t& serial) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        // Its directory is made once, not looked at for every message.
        std::string error;
        if (!MakeDirs(DirName(file), error)) return false;
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0) return false;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    bool ok = rc == 0;
    if (ok) {
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        ok = n >= 0;
        if (ok) {
            serial = After(ParseSerial(std::string(buf, static_cast<std::size_t>(n))), now);
            const std::string text = std::to_string(serial) + "\n";
            ok = ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
                 ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
        }
    }
    ::close(fd);  // releases the lock
    return ok;
}

}  // namespace

std::string MsgSerialFile() {
    const std::string state = UserStateDir();
    return state.empty() ? std::string() : JoinPath(state, "msgid.serial");
}

uint32_t NextMsgSerial(const std::string& file, uint64_t now) {
    std::atomic<uint32_t>& last = ProcessLast();
    uint32_t serial = 0;
    if (file.empty() || !TakeFromFile(file, now, serial)) serial = After(last.load(), now);
    uint32_t seen = last.load();
    while (seen < serial && !last.compare_exchange_weak(seen, serial)) {
    }
    return serial;
}

uint32_t NextMsgSerial() { return NextMsgSerial(MsgSerialFile(), static_cast<uint64_t>(std::time(nullptr))); }

}  // namespace nivra
