#include "extern/Child.h"

// Placeholder until child programs land: nothing runs and nothing is made,
// so every caller fails visibly.
namespace nivra {

void RunChild(std::string_view, std::string_view, TCapture) {}
int ChildExitCode() { return -1; }
bool MakeFile(std::string_view) { return false; }
bool DirExists(std::string_view) { return false; }
bool IsDirectory(std::string_view) { return false; }
void ReadShellSettings() {}
const std::string& ShellPath() {
    static const std::string shell = "/bin/sh";
    return shell;
}

}  // namespace nivra
