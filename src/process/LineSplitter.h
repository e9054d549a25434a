#pragma once
// Cuts a child's piped output into lines as it arrives, in pieces of any
// size. A carriage return ends a line and a line feed right after it is
// dropped, so CR LF gives one line. A lone line feed ends a line too:
// POSIX programs end their lines with LF alone, and read literally (line
// feeds dropped) their whole output would run together into one line. A
// line is kept whole up to kMaxLine characters, far beyond any listing's or
// message's (paths under a long TMPDIR run past 255): lines go to the output
// file, which is read afterwards, and a cut there would lose names. Only a
// runaway line without an end is cut there. An empty line comes out as a
// single blank.

#include <functional>
#include <string>
#include <string_view>

namespace nivra {

class TLineSplitter {
public:
    static constexpr size_t kMaxLine = 1 << 20;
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
