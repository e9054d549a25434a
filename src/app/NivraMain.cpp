#include "app/NivraMain.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/AppSeams.h"
#include "app/NivraApp.h"
#include "config/Config.h"
#include "config/Debug.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "platform/Profile.h"
#include "tui/term/TerminalFactory.h"

using namespace nivra;

int NivraMain(int argc, char** argv) {
    InitStrings();
    InitConfig(argc, argv);
    InitMessages();
    InitSubsystems();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (Profile().printsBanner) std::puts("Nivra 1.20.6 Alpha for DOS");
    std::fflush(stdout);
    {
        TNivraApp app([] {
            std::unique_ptr<Terminal> terminal = MakeTerminal();
            if (!terminal) {
                std::fputs("nivra: no usable terminal\n", stderr);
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
    return 0;
}
