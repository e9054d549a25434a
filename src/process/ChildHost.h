#pragma once
// What the screen does around a child program. The runner (process/Child.h)
// knows no screen: the application that has one lends it here, and without
// one (the command-line tools, most tests) a child runs on the bare
// terminal and its piped output only reaches the file.

#include <memory>
#include <string>

namespace nivra {

// The lines of a piped child as they come, shown while it runs.
class TChildOutputView {
public:
    virtual ~TChildOutputView() = default;
    virtual void Add(const std::string& line) = 0;
    // Shows what was added; called a few times a second, and once at the end.
    virtual void Paint() = 0;
};

class TChildHost {
public:
    virtual ~TChildHost() = default;
    // Around the DOS build's child, which has the terminal: the screen steps
    // aside before the terminal's modes are noted, and comes back, redrawn
    // whole, after they are put back.
    virtual void SuspendScreen() = 0;
    virtual void ResumeScreen() = 0;
    // True when the program has been asked to end; the DOS build's child is
    // then ended too (Ctrl+C on the terminal is the child's own).
    virtual bool EndAsked() = 0;
    // A view for a piped child's lines; nullptr shows them nowhere.
    virtual std::unique_ptr<TChildOutputView> ShowOutput() = 0;
};

// The host in use; nullptr (the default) for none. The caller keeps it alive
// while it is set.
void SetChildHost(TChildHost* host);
TChildHost* ChildHost();

}  // namespace nivra
