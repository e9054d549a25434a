// Packed lists for "Search all lists": an archive found in the directory
// is listed and its members are extracted, each archive into a private
// directory of its own under TEMP (two boards' archives both holding
// FILES.BBS must not overwrite each other), and the copies are searched
// like any list. Archivers run here, on the owner's thread, one after
// another, before the search starts: the archiver step uses fixed file
// names in TEMP and, in the DOS build, the screen.

#include <cstdio>
#include <memory>

#include "extern/ArchiveList.h"
#include "extern/Archivers.h"
#include "extern/TempFiles.h"
#include "filelist/IndexFile.h"
#include "platform/Paths.h"
#include "viewer/MessageWindow.h"
#include "viewer/SearchAllWindow.h"

namespace nivra {

bool IsPackedList(const std::string& path) { return ArchiverFor(path) >= 0; }

std::vector<TSearchAllList> UnpackForSearch(const std::string& archive, int& failed) {
    std::vector<TSearchAllList> lists;
    const std::string shown = BaseName(SlashPath(archive));
    TMessageWindow* note = TMessageWindow::ShowOnDesktop(std::make_unique<TMessageWindow>(
        TRect(15, 5, 65, 10), "\r\x03Unpacking %s", std::vector<TFormatArg>{shown}));
    const TListResult listing = ListArchive(archive);
    const std::string dir = TempDirectory().empty() ? std::string() : MakePrivateDirectory(TempDirectory());
    int extracted = 0;
    for (const TDirEntry& member : listing.members) {
        // A nested archive is left alone: it would need a chooser of its own.
        if (member.IsDirectory() || IsPackedList(member.name) || dir.empty()) continue;
        const TExtractResult got = ExtractMember(archive, member.name);
        const std::string target = dir + "/" + MemberFileName(member.name);
        if (!got.ok || std::rename(got.file.c_str(), target.c_str()) != 0) {
            ++failed;
            continue;
        }
        AddTempFile(target);
        AddTempFile(IndexNameFor(target));
        TSearchAllList item = ListForSearch(target);
        item.shownName = shown + ":" + MemberFileName(member.name);
        item.archive = archive;
        lists.push_back(std::move(item));
        ++extracted;
    }
    TMessageWindow::RemoveFromDesktop(note);
    // An archive that gave nothing to search could not be read either.
    if (extracted == 0 && listing.members.empty()) ++failed;
    return lists;
}

}  // namespace nivra
