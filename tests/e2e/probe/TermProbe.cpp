// A test program for the real terminal back end: draws a fixed screen and
// reports every input it gets, on screen and as a line on stdout (which the
// tests redirect to a file, so the screen must still go to the terminal).
// 'q' ends it with status 0; 'z' suspends and resumes the screen.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/CodePage866.h"
#include "tui/term/TerminalFactory.h"

namespace {

using nivra::TermInput;
using nivra::TScreenCell;

// Turns each input into one line of text and sends that same line to stdout and to row 1 of the
// screen. Screen is only a buffer of cells: Put and Line change it, and nothing reaches the
// terminal until Show presents it. The main loop reads, reports, and then acts on a resize, 'q' or
// 'z', so the input that ends the program is still on stdout.
const char* ActionName(TermInput::MouseAction a) {
    switch (a) {
        case TermInput::MouseAction::Down:
            return "Down";
        case TermInput::MouseAction::Up:
            return "Up";
        case TermInput::MouseAction::Move:
            return "Move";
        case TermInput::MouseAction::Auto:
            return "Auto";
        case TermInput::MouseAction::WheelUp:
            return "WheelUp";
        case TermInput::MouseAction::WheelDown:
            return "WheelDown";
    }
    return "?";
}

// Keys are printed in hex: keyCode 0x1071 with shiftState 0 gives "K:1071:00". For a resize, x and
// y carry the new columns and rows, not a position.
std::string Describe(const TermInput& in) {
    char buf[80];
    switch (in.kind) {
        case TermInput::Kind::Key:
            std::snprintf(buf, sizeof buf, "K:%04X:%02X", in.keyCode, in.shiftState);
            break;
        case TermInput::Kind::Mouse:
            std::snprintf(buf, sizeof buf, "M:%s:%d,%d:%d:%d", ActionName(in.mouseAction), in.x, in.y,
                          in.buttons, in.doubleClick ? 1 : 0);
            break;
        case TermInput::Kind::Resize:
            std::snprintf(buf, sizeof buf, "R:%dx%d", in.x, in.y);
            break;
        default:
            std::snprintf(buf, sizeof buf, "?");
            break;
    }
    return buf;
}

class Screen {
public:
    Screen(int cols, int rows) : cols_(cols), rows_(rows), cells_(static_cast<size_t>(cols) * rows) {}
    void Put(int x, int y, const std::string& cp866, uint8_t attr) {
        // Text past the right edge or below the last row is dropped: at x 78 of 80 columns, only
        // two characters are stored. x and y must not be negative.
        for (size_t i = 0; i < cp866.size() && x + static_cast<int>(i) < cols_ && y < rows_; ++i)
            cells_[static_cast<size_t>(y) * cols_ + x + i] = {static_cast<uint8_t>(cp866[i]), attr};
    }
    void Line(int y, const std::string& text, uint8_t attr) {
        // Blanking the row first keeps the tail of a longer report from showing behind a shorter
        // one.
        Put(0, y, std::string(static_cast<size_t>(cols_), ' '), attr);
        Put(0, y, text, attr);
    }
    void Show(nivra::Terminal& t) {
        t.Present(cells_.data(), cols_, rows_, 2, 5, nivra::CursorShape::Underline);
    }

private:
    int cols_, rows_;
    // Stored row by row: with 80 columns, the cell at x 3, y 2 has index 163.
    std::vector<TScreenCell> cells_;
};

void DrawStatic(Screen& s, int cols) {
    s.Line(0, "READY " + std::to_string(cols), 0x1E);
    // Frame, shades and Cyrillic: the glyphs must arrive as Unicode.
    s.Put(0, 3, nivra::Utf8ToCp866("╔═╗ ░▒▓█ Привет ►◄↑↓ №"), 0x4F);
}

}  // namespace

int main() {
    auto term = nivra::MakeTerminal();
    if (!term) {
        std::fprintf(stderr, "no terminal\n");
        return 2;
    }
    Screen screen(term->Columns(), term->Rows());
    DrawStatic(screen, term->Columns());
    screen.Show(*term);
    int count = 0;
    for (;;) {
        TermInput in;
        if (!term->Read(in, 1000)) continue;
        const std::string d = Describe(in);
        std::printf("%s\n", d.c_str());
        // Output to a file is buffered, so without the flush a waiting reader would not see the
        // line yet.
        std::fflush(stdout);
        if (in.kind == TermInput::Kind::Resize) {
            // The buffer is replaced before the report is drawn, so row 1 is written at the new
            // width.
            screen = Screen(in.x, in.y);
            DrawStatic(screen, in.x);
        }
        screen.Line(1, "#" + std::to_string(++count) + " " + d, 0x07);
        // Only the low byte is compared, so 0x1071 and 0x0071 both count as 'q'.
        if (in.kind == TermInput::Kind::Key && (in.keyCode & 0xFF) == 'q') break;
        if (in.kind == TermInput::Kind::Key && (in.keyCode & 0xFF) == 'z') {
            term->Suspend();
            std::FILE* tty = std::fopen("/dev/tty", "w");
            if (tty != nullptr) {
                std::fprintf(tty, "\r\nSUSPENDED\r\n");
                std::fclose(tty);
            }
            usleep(300000);
            term->Resume();
        }
        screen.Show(*term);
    }
    return 0;
}
