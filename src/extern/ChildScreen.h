#pragma once
// The application's screen around child programs (process/ChildHost.h):
// suspended while the DOS build's child has the terminal, and an output
// window at the desktop's bottom for a piped child's lines.

#include <memory>

#include "process/ChildHost.h"

namespace nivra {

class TProgram;

class TScreenChildHost : public TChildHost {
public:
    void SuspendScreen() override;
    void ResumeScreen() override;
    // The end a signal asked for (tui/term/TtyRestore.h).
    bool EndAsked() override;
    // None without an application and a desktop.
    std::unique_ptr<TChildOutputView> ShowOutput() override;

private:
    TProgram* suspended_ = nullptr;
};

// Sets a TScreenChildHost as the child host for its lifetime and puts back
// the one before.
class TScopedScreenChildHost {
public:
    TScopedScreenChildHost() : before_(ChildHost()) { SetChildHost(&host_); }
    ~TScopedScreenChildHost() { SetChildHost(before_); }
    TScopedScreenChildHost(const TScopedScreenChildHost&) = delete;
    TScopedScreenChildHost& operator=(const TScopedScreenChildHost&) = delete;

private:
    TScreenChildHost host_;
    TChildHost* before_;
};

}  // namespace nivra
