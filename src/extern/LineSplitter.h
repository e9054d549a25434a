#pragma once
// Cuts a child's piped output into lines as it arrives, in pieces of any
// size. A carriage return ends a line and a line feed right after it is
// dropped, so CR LF gives one line. A lone line feed ends a line too:
// POSIX programs end their lines with LF alone, and read literally (line
// feeds dropped) their whole output would run together into one line. A
// line keeps at most kMaxLine characters; the rest up to its end is cut. An
// empty line comes out as a single blank.

#include <functional>
#include <string>
#include <string_view>

namespace nivra {

class TLineSplitter {
public:
    static constexpr size_t kMaxLine = 255;
    using Sink = std::function<void(const std::string&)>;

    explicit TLineSplitter(Sink sink) : sink_(std::move(sink)) {}

    void Feed(std::string_view bytes);
    // The output has ended: a last line without its end still counts (it is
    // the child's output as much as any other).
    void Finish();

private:
    void Emit();

    Sink sink_;
    std::string line_;
    bool afterCr_ = false;
    bool pending_ = false;  // characters since the last line end
};

}  // namespace nivra
