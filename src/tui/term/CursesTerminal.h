#pragma once
// The real terminal: ncursesw on the controlling terminal (/dev/tty), so the
// screen works even when stdout is redirected to a trace file. Curses only
// draws; input bytes are read from the tty with poll() and decoded by
// KeyDecoder, because curses' own key handling knows neither PC key codes
// nor most modifier combinations.
//
// One instance at a time: it owns process-wide state (signal handlers, the
// tty modes) and gives it back in its destructor, on every signal that ends
// the process (restore, then the signal's default action) and while the
// process is stopped (TtyRestore.h).

#include <termios.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tui/term/KeyDecoder.h"
#include "tui/term/MouseCooker.h"
#include "tui/term/Terminal.h"

namespace nivra {

struct CursesOptions {
    // Terminal types to try in order with newterm (the first known wins).
    std::vector<std::string> termNames;
    std::string colorTerm;  // COLORTERM
    bool noColor = false;   // NO_COLOR
    bool utf8 = true;       // the locale's character set is UTF-8
    bool mouse = true;
};

class CursesGlyphs;

class CursesTerminal : public Terminal {
public:
    // Opens the controlling terminal; nullptr when there is none or curses
    // does not know any of the terminal types.
    static std::unique_ptr<CursesTerminal> Open(const CursesOptions& options);
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    int Columns() const override { return cols_; }
    int Rows() const override { return rows_; }
    ColorSupport Colors() const override { return colors_; }
    void Present(const TScreenCell* cells, int cols, int rows, int cursorX, int cursorY,
                 CursorShape cursor) override;
    bool Read(TermInput& in, int timeoutMs) override;
    void Suspend() override;
    void Resume() override;
    void Beep() override;
    void Stop() override;
    void RepaintAll() override { redrawAll_ = true; }

private:
    CursesTerminal() = default;
    bool Start(const CursesOptions& options);
    bool OpenScreen(const CursesOptions& options, termios& saved);
    void ChooseColors(const CursesOptions& options);
    void InitColors();
    void EnterModes();
    void LeaveModes();
    bool ApplyWindowSize();
    void Push(const TermInput& in);
    void DrawCell(int x, int y, const TScreenCell& cell);
    void SetCursorShape(CursorShape shape);
    bool WaitAndDecode(int waitMs);
    void ReadTty();
    void Decode(std::string_view bytes);
    void TakeTypeAhead(const termios& saved);
    int64_t NowMs() const;

    int ttyFd_ = -1;
    void* screen_ = nullptr;  // SCREEN*
    std::FILE* outFile_ = nullptr;
    std::FILE* inFile_ = nullptr;
    bool mouse_ = true;
    bool suspended_ = false;
    bool ttyGone_ = false;
    int cols_ = 80;
    int rows_ = 25;
    ColorSupport colors_ = ColorSupport::Monochrome;
    int paletteSize_ = 0;
    std::unique_ptr<CursesGlyphs> glyphs_;
    std::vector<TScreenCell> shown_;  // what the terminal shows now
    bool redrawAll_ = true;
    CursorShape cursor_ = CursorShape::Hidden;
    KeyDecoder decoder_;
    MouseCooker cooker_;
    std::vector<TermInput> queue_;
    size_t queueHead_ = 0;
    int64_t lastByteMs_ = 0;
};

}  // namespace nivra
