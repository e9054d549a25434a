#include "tui/term/CursesTerminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/CodePages.h"
#include "tui/term/ColorMapping.h"
#include "tui/term/CursesGlyphs.h"
#include "tui/term/CursesHeader.h"
#include "tui/term/TtyRestore.h"

namespace nivra {
namespace {

// Modes we set by hand because keypad() is off: button and drag tracking in
// SGR form, and the application keypad (so the grey + - * keys are told
// apart from the main keyboard's).
constexpr char kEnterMouse[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kLeaveMouse[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr char kEnterKeypad[] = "\x1b=";
constexpr char kLeaveKeypad[] = "\x1b>";

std::string Capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

void WriteAll(int fd, std::string_view s) {
    while (!s.empty()) {
        const ssize_t n = write(fd, s.data(), s.size());
        if (n <= 0) return;
        s.remove_prefix(static_cast<size_t>(n));
    }
}

// Curses attributes and pair for every PC attribute byte.
struct AttrEntry {
    attr_t attrs = 0;
    short pair = 0;
};
std::array<AttrEntry, 256> gAttrTable;

}  // namespace

// ncurses keeps a terminfo cache (tsearch nodes) for the life of the process
// and has no call that frees it short of exiting through it; sanitizer builds
// would otherwise end every program with a leak report and status 1.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:tsearch\nleak:libtinfo\nleak:libncursesw\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

std::unique_ptr<CursesTerminal> CursesTerminal::Open(const CursesOptions& options) {
    std::unique_ptr<CursesTerminal> t(new CursesTerminal());
    if (!t->Start(options)) return nullptr;
    return t;
}

bool CursesTerminal::OpenScreen(const CursesOptions& options, termios& saved) {
    ttyFd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The shell's modes, before curses changes anything.
    if (ttyFd_ < 0 || tcgetattr(ttyFd_, &saved) != 0) return false;
    TakeTypeAhead(saved);
    outFile_ = fdopen(dup(ttyFd_), "w");
    inFile_ = fdopen(dup(ttyFd_), "r");
    if (outFile_ == nullptr || inFile_ == nullptr) return false;
    for (const std::string& name : options.termNames) {
        screen_ = newterm(name.c_str(), outFile_, inFile_);
        if (screen_ != nullptr) return true;
    }
    return false;
}

void CursesTerminal::ChooseColors(const CursesOptions& options) {
    TerminalFacts facts;
    const std::string term = options.termNames.empty() ? std::string() : options.termNames.front();
    facts.term = term;
    facts.colorTerm = options.colorTerm;
    facts.noColor = options.noColor;
    // From terminfo, before start_color(): a terminal that ends up without
    // colour must not get colour sequences at all.
    facts.hasColors = has_colors();
    facts.colors = tigetnum("colors");
    facts.colorPairs = tigetnum("pairs");
    colors_ = ChooseColorSupport(facts);
    if (colors_ != ColorSupport::Monochrome) start_color();
    InitColors();
}

bool CursesTerminal::Start(const CursesOptions& options) {
    termios saved{};
    // On failure the destructor closes what was opened; nothing is armed yet.
    if (!OpenScreen(options, saved)) return false;
    set_term(static_cast<SCREEN*>(screen_));
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    curs_set(0);
    mouse_ = options.mouse;
    ChooseColors(options);
    glyphs_ = std::make_unique<CursesGlyphs>(options.utf8);
    ApplyWindowSize();
    const std::string leave = std::string(kLeaveMouse) + kLeaveKeypad + Capability("sgr0") +
                              Capability("cnorm") + Capability("Se") + Capability("rmcup");
    // After a stop: the program's screen and modes again, as EnterModes sets them.
    const std::string enter =
        Capability("smcup") + (mouse_ ? std::string(kEnterMouse) : std::string()) + kEnterKeypad;
    ArmTtyRestore(ttyFd_, saved, leave, enter);
    EnterModes();
    return true;
}

CursesTerminal::~CursesTerminal() {
    if (screen_ != nullptr) {
        LeaveModes();
        if (!suspended_) endwin();
        ReleaseInterrupts();  // before Disarm, which puts back what Arm found
        DisarmTtyRestore();
        delscreen(static_cast<SCREEN*>(screen_));
    }
    if (outFile_ != nullptr) fclose(outFile_);
    if (inFile_ != nullptr) fclose(inFile_);
    if (ttyFd_ >= 0) close(ttyFd_);
}

void CursesTerminal::InitColors() {
    paletteSize_ = colors_ == ColorSupport::Colors16 ? 16 : colors_ == ColorSupport::Colors8 ? 8 : 0;
    for (int fg = 0; fg < paletteSize_; ++fg)
        for (int bg = 0; bg < paletteSize_; ++bg)
            if (const int p = PairNumber(fg, bg, paletteSize_); p != 0)
                init_pair(static_cast<short>(p), static_cast<short>(fg), static_cast<short>(bg));
    for (int a = 0; a < 256; ++a) {
        const CellStyle s = MapAttribute(static_cast<uint8_t>(a), colors_);
        AttrEntry& e = gAttrTable[a];
        e.attrs = (s.bold ? A_BOLD : 0) | (s.reverse ? A_REVERSE : 0) | (s.underline ? A_UNDERLINE : 0);
        e.pair = paletteSize_ > 0 ? static_cast<short>(PairNumber(s.fg, s.bg, paletteSize_)) : 0;
    }
}

void CursesTerminal::EnterModes() {
    if (mouse_) WriteAll(ttyFd_, kEnterMouse);
    WriteAll(ttyFd_, kEnterKeypad);
}

void CursesTerminal::LeaveModes() {
    if (mouse_) WriteAll(ttyFd_, kLeaveMouse);
    WriteAll(ttyFd_, kLeaveKeypad);
    WriteAll(ttyFd_, Capability("Se"));
}

bool CursesTerminal::ApplyWindowSize() {
    winsize ws{};
    if (ioctl(ttyFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
        (ws.ws_col != COLS || ws.ws_row != LINES))
        resize_term(ws.ws_row, ws.ws_col);
    const bool changed = COLS != cols_ || LINES != rows_ || shown_.empty();
    cols_ = std::max(COLS, 1);
    rows_ = std::max(LINES, 1);
    if (changed) {
        shown_.assign(static_cast<size_t>(cols_) * rows_, TScreenCell{});
        redrawAll_ = true;
    }
    return changed;
}

void CursesTerminal::DrawCell(int x, int y, const TScreenCell& cell) {
    const AttrEntry& e = gAttrTable[cell.attr];
    if (cell.wide != 0)
        glyphs_->DrawWide(y, x, cell.wide, cell.ch, e.attrs, e.pair);
    else
        glyphs_->Draw(y, x, cell.ch, e.attrs, e.pair);
}

void CursesTerminal::Present(const TScreenCell* cells, int cols, int rows, int cursorX, int cursorY,
                             CursorShape cursor) {
    if (suspended_ || cells == nullptr) return;
    const int w = std::min(cols, cols_);
    const int h = std::min(rows, rows_);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TScreenCell& c = cells[static_cast<size_t>(y) * cols + x];
            TScreenCell& s = shown_[static_cast<size_t>(y) * cols_ + x];
            // A character two cells wide is drawn whole or not at all:
            // writing over either half blanks the other on the terminal.
            TScreenCell* sNext = x + 1 < w ? &shown_[static_cast<size_t>(y) * cols_ + x + 1] : nullptr;
            const TScreenCell* cNext = x + 1 < w ? &cells[static_cast<size_t>(y) * cols + x + 1] : nullptr;
            const bool wasDouble =
                sNext != nullptr && sNext->wide == kRightHalf && glyphs_->ShowsDouble(s.wide);
            if (cNext != nullptr && cNext->wide == kRightHalf && glyphs_->ShowsDouble(c.wide)) {
                if (redrawAll_ || !(s == c) || !(*sNext == *cNext)) {
                    const AttrEntry& e = gAttrTable[c.attr];
                    glyphs_->DrawDouble(y, x, c.wide, e.attrs, e.pair);
                }
                s = c;
                *sNext = *cNext;
                ++x;
                continue;
            }
            if (wasDouble) {
                sNext->wide = 0;  // the right half goes too: drawn again below
                sNext->ch = 0;
            } else if (!redrawAll_ && s == c) {
                continue;
            }
            DrawCell(x, y, c);
            s = c;
        }
    }
    if (redrawAll_) clearok(curscr, TRUE);
    redrawAll_ = false;
    const bool visible =
        cursor != CursorShape::Hidden && cursorX >= 0 && cursorY >= 0 && cursorX < cols_ && cursorY < rows_;
    const CursorShape shape = visible ? cursor : CursorShape::Hidden;
    if (shape != cursor_) SetCursorShape(shape);
    if (visible) move(cursorY, cursorX);
    wnoutrefresh(stdscr);
    doupdate();
}

// curs_set(2) is only "very visible" on most terminals; the shape itself
// (block for overwrite, underline for insert) needs the Ss extension.
void CursesTerminal::SetCursorShape(CursorShape shape) {
    curs_set(shape == CursorShape::Hidden ? 0 : shape == CursorShape::Block ? 2 : 1);
    static char ss[] = "Ss";
    const char* cap = tigetstr(ss);
    if (shape != CursorShape::Hidden && cap != nullptr && cap != reinterpret_cast<char*>(-1))
        WriteAll(ttyFd_, tiparm(cap, shape == CursorShape::Block ? 2 : 4));  // putp would go to stdout
    cursor_ = shape;
}

void CursesTerminal::Suspend() {
    if (suspended_) return;
    LeaveModes();
    endwin();
    HoldInterrupts();
    suspended_ = true;
}

void CursesTerminal::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    ReleaseInterrupts();
    reset_prog_mode();
    refresh();
    EnterModes();
    cursor_ = CursorShape::Hidden;
    curs_set(0);
    if (ApplyWindowSize()) {
        TermInput r;
        r.kind = TermInput::Kind::Resize;
        r.x = cols_;
        r.y = rows_;
        Push(r);
    }
    redrawAll_ = true;
}

void CursesTerminal::Beep() { beep(); }

// Raw mode makes Ctrl+Z a plain byte; the stop handler does what a stop
// from outside does (and asks for the whole screen again when continued).
void CursesTerminal::Stop() {
    if (!suspended_) raise(SIGTSTP);
}

}  // namespace nivra
