#pragma once
// THelpTopic: one topic of the help file, a list of paragraphs and a list of
// cross references, wrapped to a width on demand.
//
// A paragraph either wraps to the width (at the last blank that fits) or
// keeps its own lines; a carriage return (13) inside it ends a display line
// either way, and no display line is longer than 255 characters. A cross
// reference names its first character by an offset counted from 1 over the
// concatenated texts of all paragraphs; CrossRefAt turns that into a column
// and a line of the wrapped text.
//
// Lines are numbered from 1. LineText remembers where the last line asked
// for ended, so reading a topic top to bottom walks its text once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nivra {

struct THelpParagraph {
    bool wrap = false;
    std::string text;
};

struct THelpCrossRef {
    int32_t target = 0;  // topic number
    int32_t offset = 0;  // of the first character, from 1
    uint8_t length = 0;  // characters
};

class THelpTopic {
public:
    THelpTopic() = default;

    // The topic shown for a number the file does not have: an empty line,
    // then " No help available in this context.".
    static std::unique_ptr<THelpTopic> NoHelp();

    void AddParagraph(std::string text, bool wrap);
    void AddCrossRef(const THelpCrossRef& ref);

    // Widths below 1 are taken as 1, so wrapping always moves on.
    void SetWrapWidth(int width);
    int Width() const { return width_; }

    int32_t CountLines() const;
    // Display line n (from 1); "" beyond the last line.
    std::string LineText(int32_t n);

    int CrossRefCount() const { return int(refs_.size()); }
    // Cross reference i (from 1): column (from 0) and line (from 1) at the
    // current width, its length and target. Out-of-range i gives line 0.
    void CrossRefAt(int i, int& column, int32_t& line, int& length, int32_t& target) const;

    const std::vector<THelpParagraph>& Paragraphs() const { return paragraphs_; }
    const std::vector<THelpCrossRef>& CrossRefs() const { return refs_; }
    // Bytes of text over all paragraphs.
    int64_t TextSize() const { return textSize_; }

private:
    struct Position {
        size_t paragraph = 0;
        int64_t offset = 0;  // within the paragraph
    };
    // Produces the display line at pos (into line, when given) and moves
    // pos past it; false at the end of the topic.
    bool NextLine(Position& pos, std::string* line) const;
    void BuildLineStarts() const;

    std::vector<THelpParagraph> paragraphs_;
    std::vector<THelpCrossRef> refs_;
    int64_t textSize_ = 0;
    int width_ = 0;

    // LineText's cache: the position after line lastLine_ (0: none read).
    int32_t lastLine_ = 0;
    Position lastPos_;
    // Offsets (over all text, from 0) where each display line starts, for
    // CrossRefAt; built once per width.
    mutable std::vector<int64_t> lineStarts_;
    mutable bool lineStartsValid_ = false;
};

// One display line out of a paragraph at offset o with width w: the number
// of bytes it takes (its final carriage return included). Exposed for tests.
int64_t WrapLineLength(const THelpParagraph& p, int64_t o, int w);

}  // namespace nivra
