/*
 * Turns pieces of bytes into sink calls, carrying state between Feed calls so that a CR LF split
 * across two pieces still ends one line.
 */
#include "process/LineSplitter.h"

namespace nivra {

void TLineSplitter::Feed(std::string_view bytes) {
    for (char c : bytes) {
        if (c == '\n') {
            // For "a\r\n\n" the CR emits "a", the first LF nothing, the second " ".
            if (!afterCr_) Emit();
            afterCr_ = false;
            continue;
        }
        afterCr_ = c == '\r';
        if (afterCr_) {
            Emit();
            continue;
        }
        pending_ = true;
        if (line_.size() < kMaxLine) line_ += c;
    }
}

void TLineSplitter::Finish() {
    if (pending_) Emit();
    afterCr_ = false;
}

void TLineSplitter::Emit() {
    if (line_.empty()) line_ = " ";
    sink_(line_);
    line_.clear();
    pending_ = false;
}

}  // namespace nivra
