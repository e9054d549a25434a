/*
 * Splits text into lines and hands them one by one to a callback. Both entry points drive the same
 * Splitter, which keeps its state between Feed calls, so the borders between blocks do not show in
 * the result. Finish comes last, to deliver a final line that has no line end.
 */
#include "config/TextLines.h"

#include <array>
#include <string>

namespace nivra {

namespace {

// Carries the line being built and a CR just seen across pieces of text.
class Splitter {
public:
    Splitter(std::size_t maxLength, const TextLineSink& sink) : max_(maxLength), sink_(sink) {}

    // false once the sink has asked to stop.
    bool Feed(std::string_view piece) {
        for (const char c : piece) {
            // The CR has already ended the line, so the LF of a pair must not end a second, empty
            // one.
            if (c == '\n' && lastWasCr_) {
                lastWasCr_ = false;
                continue;
            }
            lastWasCr_ = c == '\r';
            if (c == '\n' || c == '\r') {
                if (!Emit()) return false;
            } else {
                if (line_.size() < max_) line_.push_back(c);
                pending_ = true;
            }
        }
        return true;
    }

    void Finish() {
        if (pending_) Emit();
    }

private:
    bool Emit() {
        // The view points into line_, which is cleared next, so a sink must copy what it wants to
        // keep.
        const bool more = sink_(line_);
        line_.clear();
        pending_ = false;
        return more;
    }

    std::size_t max_;
    const TextLineSink& sink_;
    std::string line_;
    bool pending_ = false;  // characters after the last line end
    bool lastWasCr_ = false;
};

}  // namespace

void ForEachTextLine(std::string_view text, std::size_t maxLength, const TextLineSink& sink) {
    Splitter split(maxLength, sink);
    if (split.Feed(text)) split.Finish();
}

void ForEachTextLine(std::istream& in, std::size_t maxLength, const TextLineSink& sink) {
    Splitter split(maxLength, sink);
    std::array<char, 8192> buf{};
    // A short last block makes read fail, yet gcount still reports its bytes; without that test
    // they would be lost.
    while (in.read(buf.data(), buf.size()) || in.gcount() > 0) {
        if (!split.Feed(std::string_view(buf.data(), static_cast<std::size_t>(in.gcount())))) return;
    }
    split.Finish();
}

}  // namespace nivra
