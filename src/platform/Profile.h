#pragma once
// The build profile: the one value that tells the OS/2 build (`nivra`) from
// the DOS build (`nivrados`). Both programs are linked from the same
// libraries; the entry point selects the profile before anything else runs.
// Tests switch it with SetBuildProfile() to run a module under either rule
// set. Later subsystems add their own differing values here, never as
// preprocessor switches.

namespace nivra {

enum class BuildKind { Os2, Dos };

struct BuildProfile {
    BuildKind kind;
    const char* programName;      // "nivra" / "nivrados"
    int maxSections;              // configuration sections kept
    int maxKeys;                  // keys kept per section
    int messageCount;             // entries of the message table
    const char* archiverSection;  // "ARCHIVER" / "DOSARCHIVER"
    const char* archiverPathKey;  // "ARC2PATH" / "ARCPATH"
    const char* shellKey;         // "OS2SHELL" / "DOSSHELL"
    bool hasClockGadget;          // DOS build: clock on the top row
    bool printsBanner;            // DOS build: banner line at start-up
    bool honoursMoveMouse;        // OS/2 build reads MOVEMOUSE (no effect on a terminal)
    bool capturesChildPipe;       // OS/2 build: EXECPIPE
    bool reportsChild;            // DOS build: child report after a run
};

const BuildProfile& Profile();
void SetBuildProfile(BuildKind kind);

inline bool IsDosBuild() { return Profile().kind == BuildKind::Dos; }
inline bool IsOs2Build() { return Profile().kind == BuildKind::Os2; }

// Scoped switch for tests: restores the previous profile on destruction.
class ScopedBuildProfile {
public:
    explicit ScopedBuildProfile(BuildKind kind) : previous_(Profile().kind) { SetBuildProfile(kind); }
    ~ScopedBuildProfile() { SetBuildProfile(previous_); }
    ScopedBuildProfile(const ScopedBuildProfile&) = delete;
    ScopedBuildProfile& operator=(const ScopedBuildProfile&) = delete;

private:
    BuildKind previous_;
};

}  // namespace nivra
