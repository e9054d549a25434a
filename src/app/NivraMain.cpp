#include "app/NivraMain.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/AppWiring.h"
#include "app/NivraApp.h"
#include "config/Config.h"
#include "config/Debug.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "platform/Profile.h"
#include "platform/Version.h"
#include "tui/term/TerminalFactory.h"
#include "tui/term/TtyRestore.h"

using namespace nivra;

namespace {

constexpr const char* kVersion = kNivraVersion;

enum class Request { Run, Help, Version };

// Only these exact words are options: any other argument, also one that
// begins with "-", is a list ("./--help" opens a list of that name).
Request RequestOf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i] != nullptr ? argv[i] : "";
        if (a == "--help" || a == "-h") return Request::Help;
        if (a == "--version") return Request::Version;
    }
    return Request::Run;
}

void PrintUsage(const char* name) {
    std::printf(
        "usage: %s [LIST...] [/C<config file>] [/D]\n"
        "       %s --help | -h | --version\n"
        "Opens each LIST in a window of its own; with none, the open dialog comes up.\n"
        "  /C<file>  the configuration file (default NIVRA.CFG)\n"
        "  /D        debug mode: the configuration and trace lines go to standard output\n"
        "A list whose name begins with \"-\" is given as a path: ./-name.\n",
        name, name);
}

void OnBrokenPipe(int) {}

// A closed pipe (standard output to `head`, a child's pipe) is the failing
// write's business, never the end of the program. Caught, not ignored: an
// ignored SIGPIPE would stay ignored in every program we start.
void CatchBrokenPipes() {
    struct sigaction sa {};
    sa.sa_handler = OnBrokenPipe;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &sa, nullptr);
}

}  // namespace

int NivraMain(int argc, char** argv) {
    const char* name = Profile().programName;
    switch (RequestOf(argc, argv)) {
        case Request::Help:
            PrintUsage(name);
            return 0;
        case Request::Version:
            std::printf("%s %s\n", name, kVersion);
            return 0;
        case Request::Run:
            break;
    }
    CatchBrokenPipes();
    InitStrings();
    InitConfig(argc, argv);
    InitMessages();
    InitSubsystems();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (Profile().printsBanner) std::printf("Nivra %s for DOS\n", kVersion);
    std::fflush(stdout);
    // SIGTERM, SIGHUP, SIGINT, SIGQUIT: the program ends as a quit does,
    // without its questions (see TNivraApp::Valid).
    EnableOrderlyEnd(true);
    {
        TNivraApp app([name] {
            std::unique_ptr<Terminal> terminal = MakeTerminal();
            if (!terminal) {
                std::fprintf(stderr, "%s: no usable terminal\n", name);
                std::exit(1);
            }
            return terminal;
        });
        app.OpenCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
        app.Run();
    }
    // The screen has ended: traces held while it ran can go out now.
    SetTraceScreenActive(false);
    CleanTemporaryFiles();
    if (const int sig = EndSignal()) {
        // Whoever sent it learns how the program ended; a core dump would
        // tell nothing more.
        if (sig == SIGQUIT) return 128 + sig;
        signal(sig, SIG_DFL);
        raise(sig);
        return 128 + sig;
    }
    return 0;
}
