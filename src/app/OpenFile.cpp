// TNivraApp::OpenFile: a plain name opens at once; a directory, a mask or a
// name ending in ":" goes through the file dialog, which comes back when a
// packed list yields nothing.
#include "app/AppWiring.h"
#include "app/NivraApp.h"
#include "config/Strings.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "tui/core/Commands.h"
#include "tui/views/Window.h"

namespace nivra {

namespace {

// Removes one trailing separator; the root stays.
void DropTrailingSeparator(std::string& name) {
    if (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
}

}  // namespace

std::string TNivraApp::OpenFile(const std::string& name) {
    std::string work = SlashPath(CutStr(name));
    std::string result = work;
    std::string mask = "*.*";
    bool dialogNeeded = false;
    uint16_t lastCommand = cmOK;
    for (;;) {
        DropTrailingSeparator(work);
        const bool isDir = IsDirectory(work);
        const bool useDialog =
            isDir || HasWildcards(work) || (!work.empty() && work.back() == ':') || dialogNeeded;
        std::string chosen = work;
        if (useDialog) {
            // A file's name (a packed list that gave nothing) is no mask:
            // the dialog comes up on its directory.
            const bool fileName = !isDir && !work.empty() && work.back() != ':';
            if (!HasWildcards(work))
                work = isDir ? work + "/*.*" : fileName ? DirPart(work) + "*.*" : work + "*.*";
            mask = BaseName(work);
            chosen.clear();
            lastCommand = opening_.openDialog(work, chosen);
        }
        dialogNeeded = true;
        if (lastCommand == cmCancel) break;
        result = DirPart(chosen) + mask;
        bool packed = false;
        const std::string archive = chosen;
        chosen = ExtractIfPacked(chosen, packed);
        if (!chosen.empty()) {
            if (std::unique_ptr<TWindow> window =
                    opening_.listWindow(chosen, packed, packed ? archive : std::string()))
                InsertWindow(std::move(window));
            break;
        }
    }
    return result;
}

}  // namespace nivra
