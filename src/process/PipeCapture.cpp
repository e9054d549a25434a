#include "process/PipeCapture.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string_view>

#include "process/ChildHost.h"
#include "process/LineSplitter.h"

namespace nivra {
namespace {

using Clock = std::chrono::steady_clock;
// Painting the screen per line would cost more than the child's output;
// a few times a second keeps up with it.
constexpr std::chrono::milliseconds kPaintInterval{40};
constexpr size_t kFileChunk = 64 * 1024;

class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    ~TFd() { Close(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

void WriteAll(int fd, std::string_view s) {
    while (fd >= 0 && !s.empty()) {
        const ssize_t n = write(fd, s.data(), s.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        s.remove_prefix(static_cast<size_t>(n));
    }
}

// The lines' two destinations: the file, written in large pieces, and the
// window, painted at most every kPaintInterval.
class TCaptureSink {
public:
    explicit TCaptureSink(int fileFd) : fileFd_(fileFd) {
        if (ChildHost() != nullptr) view_ = ChildHost()->ShowOutput();
        Paint();
    }
    ~TCaptureSink() { FlushFile(); }
    TCaptureSink(const TCaptureSink&) = delete;
    TCaptureSink& operator=(const TCaptureSink&) = delete;

    void Add(const std::string& line) {
        if (fileFd_ >= 0) {
            buffer_ += line;
            buffer_ += '\n';
            if (buffer_.size() >= kFileChunk) FlushFile();
        }
        if (view_ != nullptr) {
            view_->Add(line);
            unpainted_ = true;
        }
    }
    // How long the reader may wait for more before the window must show
    // what it has (-1: nothing waits to be shown).
    int PaintDue() const {
        if (!unpainted_) return -1;
        const auto left = kPaintInterval - (Clock::now() - painted_);
        return std::max(
            0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
    }
    void Paint() {
        if (view_ == nullptr) return;
        view_->Paint();
        painted_ = Clock::now();
        unpainted_ = false;
    }
    void FlushFile() {
        WriteAll(fileFd_, buffer_);
        buffer_.clear();
    }

private:
    int fileFd_;
    std::string buffer_;
    std::unique_ptr<TChildOutputView> view_;
    Clock::time_point painted_{};
    bool unpainted_ = false;
};

// Reads until the child's end of the pipe is closed by everyone holding it.
constexpr int kCancelCheckMs = 50;

bool Pump(int fd, TCaptureSink& sink, const std::function<bool()>& cancel) {
    TLineSplitter split([&](const std::string& line) { sink.Add(line); });
    char buf[4096];
    bool cancelled = false;
    // A child that writes without a pause is asked about too.
    unsigned reads = 0;
    for (;;) {
        const int due = sink.PaintDue();
        if (due >= 0 || cancel) {
            pollfd p{fd, POLLIN, 0};
            const int wait = due < 0 ? kCancelCheckMs : cancel ? std::min(due, kCancelCheckMs) : due;
            const int ready = poll(&p, 1, wait);
            if (cancel && (ready <= 0 || ++reads % 64 == 0) && cancel()) {
                cancelled = true;
                break;
            }
            if (ready == 0) {
                if (due >= 0 && sink.PaintDue() == 0) sink.Paint();
                continue;
            }
            if (ready < 0) continue;
        }
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        split.Feed(std::string_view(buf, static_cast<size_t>(n)));
        if (sink.PaintDue() == 0) sink.Paint();
    }
    split.Finish();
    sink.Paint();
    return cancelled;
}

}  // namespace

TChildIo::TChildIo() : null_(open("/dev/null", O_RDWR | O_CLOEXEC)) {}

TChildIo::~TChildIo() {
    if (null_ >= 0) close(null_);
}

TChildStart TChildIo::Start(const std::string& shell, const std::string& parameters) const {
    TChildStart start;
    start.shell = shell;
    start.parameters = parameters;
    start.stdinFd = null_;
    start.ownSession = true;
    return start;
}

int TChildIo::NullIfTerminal(int fd) const { return isatty(fd) ? null_ : -1; }

int RunPiped(const std::string& shell, const std::string& parameters, const std::string& outputFile,
             pid_t& pid, const std::function<bool()>& cancel, bool& cancelled) {
    pid = -1;
    cancelled = false;
    TFd file(open(outputFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return kStartFailed;
    TFd readEnd(ends[0]);
    TFd writeEnd(ends[1]);
    TChildIo io;
    TChildStart start = io.Start(shell, parameters);
    start.stdoutFd = writeEnd.Get();
    start.stderrFd = writeEnd.Get();
    pid = StartChild(start);
    // Only the child may hold the writing end, or the pipe never ends.
    writeEnd.Close();
    if (pid < 0) return kStartFailed;
    TCaptureSink sink(file.Get());
    cancelled = Pump(readEnd.Get(), sink, cancel);
    return 0;
}

}  // namespace nivra
