#pragma once
// A program running in a detached tmux session of fixed size on a private
// server (-L socket), for tests through a real terminal. The session and its
// server die with the object.
//
//   if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
//   TmuxSession s(BuiltFile("nivra"), {.workDir = dir.Path()});
//   ASSERT_TRUE(s.WaitForText("File"));
//   s.SendKeys({"F10", "Down", "Enter"});
//   s.SendLiteral("*.lst");

#include <string>
#include <utility>
#include <vector>

namespace nivra::test {

struct TmuxOptions {
    int cols = 80;
    int rows = 25;
    std::string workDir;  // empty: the current directory
    std::vector<std::pair<std::string, std::string>> env;
    std::string term = "tmux-256color";  // TERM inside the pane
};

class TmuxSession {
public:
    // True when a tmux binary can be run.
    static bool Available();

    // `command` is run through /bin/sh in a subshell (so it may `exec`); the
    // shell around it records the exit status.
    TmuxSession(const std::string& command, const TmuxOptions& options = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool Started() const { return started_; }

    // tmux key names ("F10", "C-a", "M-x", "Enter", "Escape", "S-F7").
    void SendKeys(const std::vector<std::string>& keys);
    // Text typed as it stands (also escape sequences, e.g. SGR mouse reports).
    void SendLiteral(const std::string& text);
    // A left click at a 0-based cell, as an SGR 1006 report pair.
    void Click(int x, int y);

    // Polls the screen until `text` appears (true) or `timeoutMs` passes.
    bool WaitForText(const std::string& text, int timeoutMs = 5000);
    bool WaitForTextGone(const std::string& text, int timeoutMs = 5000);
    // Until the program in the pane has ended.
    bool WaitForExit(int timeoutMs = 5000);

    // The visible screen, rows joined with '\n' (UTF-8).
    std::string Screen() const;
    std::vector<std::string> ScreenRows() const;
    // The lines scrolled off the top (tmux keeps 2000) and the screen.
    std::string ScreenAndHistory() const;
    // The screen with SGR colour sequences (capture-pane -e).
    std::string ScreenWithAttributes() const;
    void Resize(int cols, int rows);
    // Where `text` first appears: cell column and row (UTF-8 counted by
    // characters), or false.
    bool Find(const std::string& text, int& x, int& y) const;
    // "x,y" of the cursor.
    std::string Cursor() const;
    // The exit status of the program once it has ended, else -1. A program
    // killed by a signal reports 128 + the signal number.
    int ExitStatus() const;
    // The program's process id while it runs (Linux), else -1.
    int ProgramPid() const;
    // A tmux format expanded for the pane, e.g. "#{pane_pid}" or
    // "#{mouse_sgr_flag}" (the terminal modes the program has set).
    std::string Query(const std::string& format) const;

private:
    bool Tmux(const std::vector<std::string>& args, std::string* out = nullptr) const;

    std::string socket_;
    std::string configFile_;
    std::string statusFile_;
    std::string socketPath_;
    bool started_ = false;
};

}  // namespace nivra::test
