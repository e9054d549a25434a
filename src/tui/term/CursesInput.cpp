// Input side of the curses terminal: poll the tty and the resize pipe, feed
// the decoder, cook mouse reports, and time the Esc delay and mouse repeats.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "tui/term/CursesTerminal.h"
#include "tui/term/TtyRestore.h"

namespace nivra {

int64_t CursesTerminal::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CursesTerminal::Push(const TermInput& in) { queue_.push_back(in); }

void CursesTerminal::ReadTty() {
    char buf[4096];
    const ssize_t n = read(ttyFd_, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        // The terminal hung up. SIGHUP normally ends us first; when it was
        // ignored, nobody can ever type again: end as a hang-up would, with
        // the terminal modes given back by the handler.
        ttyGone_ = true;
        raise(SIGHUP);
        return;
    }
    if (n < 0) return;
    Decode(std::string_view(buf, static_cast<size_t>(n)));
}

void CursesTerminal::Decode(std::string_view bytes) {
    const int64_t now = NowMs();
    lastByteMs_ = now;
    std::vector<TermInput> out;
    decoder_.Feed(bytes, out);
    for (TermInput& in : out) {
        if (in.kind == TermInput::Kind::Mouse) cooker_.Cook(in, now);
        Push(in);
    }
}

// Keys typed while the program started wait in the line discipline,
// cooked (a line at a time, Enter turned into a newline). They are taken
// before curses sets its modes, with the shell's modes put back at once
// (curses records them as the ones to restore), and reach the program as
// if typed now: an Enter typed ahead answers the first dialog.
void CursesTerminal::TakeTypeAhead(const termios& saved) {
    termios t = saved;
    t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(ttyFd_, TCSANOW, &t) != 0) return;
    std::string bytes;
    char buf[512];
    for (;;) {
        const ssize_t n = read(ttyFd_, buf, sizeof buf);
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    tcsetattr(ttyFd_, TCSANOW, &saved);
    if (saved.c_iflag & ICRNL)
        for (char& c : bytes)
            if (c == '\n') c = '\r';
    if (!bytes.empty()) Decode(bytes);
}

// Waits at most waitMs (-1: no limit) for bytes or a resize; then runs
// whatever timers are due. True when input was queued.
bool CursesTerminal::WaitAndDecode(int waitMs) {
    pollfd fds[2] = {{ttyGone_ ? -1 : ttyFd_, POLLIN, 0}, {WinchPipeFd(), POLLIN, 0}};
    const int r = poll(fds, 2, waitMs);
    if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) ReadTty();
    if (r > 0 && (fds[1].revents & POLLIN) && TakeWinch()) {
        // Back from a stop, the terminal shows what the shell left: all is
        // drawn again, through a resize to the size there is now.
        const bool continued = TakeContinued();
        if (continued) redrawAll_ = true;
        if (ApplyWindowSize() || continued) {
            TermInput in;
            in.kind = TermInput::Kind::Resize;
            in.x = cols_;
            in.y = rows_;
            Push(in);
        }
    }
    const int64_t now = NowMs();
    if (decoder_.Pending() && now - lastByteMs_ >= KeyDecoder::kEscapeDelayMs) {
        std::vector<TermInput> out;
        decoder_.Timeout(out);
        for (const TermInput& in : out) Push(in);
    }
    TermInput autoEvent;
    if (queue_.size() == queueHead_ && cooker_.Tick(now, autoEvent)) Push(autoEvent);
    return queue_.size() > queueHead_;
}

bool CursesTerminal::Read(TermInput& in, int timeoutMs) {
    const int64_t start = NowMs();
    for (;;) {
        if (queueHead_ < queue_.size()) {
            in = queue_[queueHead_++];
            if (queueHead_ == queue_.size()) {
                queue_.clear();
                queueHead_ = 0;
            }
            return true;
        }
        const int64_t now = NowMs();
        int64_t wait = timeoutMs < 0 ? -1 : std::max<int64_t>(0, start + timeoutMs - now);
        auto limit = [&wait](int64_t ms) {
            if (ms >= 0 && (wait < 0 || ms < wait)) wait = ms;
        };
        if (decoder_.Pending()) limit(std::max<int64_t>(0, lastByteMs_ + KeyDecoder::kEscapeDelayMs - now));
        limit(cooker_.MsToNextAuto(now));
        if (WaitAndDecode(static_cast<int>(wait))) continue;
        if (timeoutMs >= 0 && NowMs() - start >= timeoutMs) {
            in = TermInput{};
            return false;
        }
    }
}

}  // namespace nivra
