#include "filelist/MappedFile.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace nivra {

namespace {

// Live mappings, read by the signal handler: plain atomics, no locks.
// A slot is taken by winning `claimed`; `begin` is set last, so the
// handler only ever sees a slot whose `end` is already the mapping's.
struct GuardSlot {
    std::atomic<bool> claimed{false};
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};  // page-rounded end of the mapping
    std::atomic<bool> lost{false};
};
constexpr int kSlots = 64;
GuardSlot g_slots[kSlots];
struct sigaction g_previous;
std::once_flag g_installed;

void ChainToPrevious(int sig, siginfo_t* info, void* ctx) {
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction != nullptr) {
            g_previous.sa_sigaction(sig, info, ctx);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        return;
    }
    // Default action: restore it; returning re-executes the faulting access.
    signal(sig, SIG_DFL);
}

void OnSigbus(int sig, siginfo_t* info, void* ctx) {
    auto addr = reinterpret_cast<uintptr_t>(info->si_addr);
    auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (GuardSlot& s : g_slots) {
        uintptr_t b = s.begin.load(std::memory_order_acquire);
        uintptr_t e = s.end.load(std::memory_order_acquire);
        if (b == 0 || addr < b || addr >= e) continue;
        uintptr_t from = addr & ~(page - 1);
        void* r = mmap(reinterpret_cast<void*>(from), e - from, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (r != MAP_FAILED) {
            s.lost.store(true, std::memory_order_release);
            return;
        }
        break;
    }
    ChainToPrevious(sig, info, ctx);
}

// Every caller returns only once the handler is in place: a mapping made
// by a second thread meanwhile would otherwise be unguarded.
void InstallGuard() {
    std::call_once(g_installed, [] {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = OnSigbus;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGBUS, &sa, &g_previous);
    });
}

int ClaimSlot(uintptr_t begin, uintptr_t end) {
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!g_slots[i].claimed.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) continue;
        g_slots[i].lost.store(false);
        g_slots[i].end.store(end);
        g_slots[i].begin.store(begin, std::memory_order_release);
        return i;
    }
    return -1;
}

}  // namespace

TMappedFile::~TMappedFile() { Close(); }

namespace {
std::size_t PageRounded(std::size_t size) {
    auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}
}  // namespace

bool TMappedFile::Open(int fd, std::size_t size, bool writable) {
    Close();
    if (size == 0) return true;
    InstallGuard();
    std::size_t len = PageRounded(size);
    // Not populated: the first reader faults the pages in, many cached pages
    // at a time, and a list scanned on several threads faults in parallel,
    // which is faster than populating the whole mapping on one thread.
    // Mapped read-only first, so that reading never copies a page; write
    // access comes afterwards, page by page.
    void* p = mmap(nullptr, len, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return ReadWhole(fd, size);
    if (writable && mprotect(p, len, PROT_READ | PROT_WRITE) != 0) {
        munmap(p, len);
        return ReadWhole(fd, size);
    }
    auto b = reinterpret_cast<uintptr_t>(p);
    slot_ = ClaimSlot(b, b + len);
    if (slot_ < 0) {
        munmap(p, len);
        return ReadWhole(fd, size);
    }
    data_ = static_cast<uint8_t*>(p);
    size_ = size;
    mapLen_ = len;
    return true;
}

bool TMappedFile::Allocate(std::size_t size) {
    Close();
    if (size == 0) return true;
    std::size_t len = PageRounded(size);
    void* p = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
    // Fewer page faults while a large table is filled.
    madvise(p, len, MADV_HUGEPAGE);
#endif
    data_ = static_cast<uint8_t*>(p);
    size_ = size;
    mapLen_ = len;
    return true;
}

bool TMappedFile::ReadWhole(int fd, std::size_t size) {
    auto* buf = static_cast<uint8_t*>(std::malloc(size));
    if (buf == nullptr) return false;
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = pread(fd, buf + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A file that shrank meanwhile reads as NUL bytes past its end, like a
    // mapping under the guard.
    std::memset(buf + got, 0, size - got);
    data_ = buf;
    size_ = size;
    mapLen_ = 0;
    return true;
}

void TMappedFile::Close() {
    if (data_ == nullptr) return;
    if (mapLen_ > 0) {
        if (slot_ >= 0) g_slots[slot_].begin.store(0, std::memory_order_release);
        munmap(data_, mapLen_);
        // Free for another mapping only once this one is gone.
        if (slot_ >= 0) g_slots[slot_].claimed.store(false, std::memory_order_release);
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    size_ = 0;
    mapLen_ = 0;
    slot_ = -1;
}

bool TMappedFile::LostPages() const {
    return slot_ >= 0 && g_slots[slot_].lost.load(std::memory_order_acquire);
}

}  // namespace nivra
