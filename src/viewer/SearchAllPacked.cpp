// Packed lists for "Search all lists": an archive found in the directory
// is listed and its members are extracted, each archive into a private
// directory of its own under TEMP (two boards' archives both holding
// FILES.BBS must not overwrite each other), and the copies are searched
// like any list. The archives are unpacked before the search starts,
// several at once on worker threads (ArchiveBatch.h) while this thread
// shows how far they are and watches for Esc; where an archiver needs the
// screen (the DOS build) or the pipe window, one after another here.

#include <cstdio>
#include <memory>

#include "archive/ArchiveBatch.h"
#include "archive/ArchiveList.h"
#include "archive/Archivers.h"
#include "filelist/IndexFile.h"
#include "platform/Paths.h"
#include "process/Child.h"
#include "process/TempFiles.h"
#include "viewer/MessageWindow.h"
#include "viewer/SearchAllWindow.h"

namespace nivra {

bool IsPackedList(const std::string& path) { return ArchiverFor(ConfiguredArchivers(), path) >= 0; }

std::vector<TSearchAllList> UnpackForSearch(const std::string& archive, const TViewerGlobals& globals,
                                            int& failed) {
    std::vector<TSearchAllList> lists;
    const std::string shown = BaseName(SlashPath(archive));
    TMessageWindow* note = TMessageWindow::ShowOnDesktop(std::make_unique<TMessageWindow>(
        TRect(15, 5, 65, 10), "\r\x03Unpacking %s", std::vector<TFormatArg>{shown}));
    const TArchivers& arcs = ConfiguredArchivers();
    const TListResult listing = ListArchive(arcs, archive);
    const std::string dir = TempDirectory().empty() ? std::string() : MakePrivateDirectory(TempDirectory());
    int extracted = 0;
    for (const TArchiveMember& member : listing.members) {
        // A nested archive is left alone: it would need a chooser of its own.
        if (member.IsDirectory() || IsPackedList(member.name) || dir.empty()) continue;
        const TExtractResult got = ExtractMember(arcs, archive, member.name);
        const std::string target = dir + "/" + MemberFileName(member.name);
        if (!got.ok || std::rename(got.file.c_str(), target.c_str()) != 0) {
            ++failed;
            continue;
        }
        AddTempFile(target);
        AddTempFile(IndexNameFor(target));
        TSearchAllList item = ListForSearch(target, globals);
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

std::vector<std::vector<TSearchAllList>> UnpackAllForSearch(const std::vector<std::string>& archives,
                                                            const TViewerGlobals& globals, int& failed) {
    std::vector<std::vector<TSearchAllList>> lists(archives.size());
    const TArchivers& arcs = ConfiguredArchivers();
    if (!CanUnpackInParallel(arcs)) {
        for (std::size_t i = 0; i < archives.size(); ++i)
            lists[i] = UnpackForSearch(archives[i], globals, failed);
        return lists;
    }
    TMessageWindow* note = nullptr;
    const auto progress = [&note](std::size_t done, std::size_t total) {
        if (note) TMessageWindow::RemoveFromDesktop(note);
        note = TMessageWindow::ShowOnDesktop(std::make_unique<TMessageWindow>(
            TRect(15, 5, 65, 10), "\r\x03Unpacking %d of %d archives",
            std::vector<TFormatArg>{static_cast<int64_t>(done), static_cast<int64_t>(total)}));
    };
    const std::function<bool()> cancel = ChildCancelCheck();
    const std::vector<TUnpackedArchive> unpacked = UnpackArchives(arcs, archives, 0, cancel, progress);
    if (note) TMessageWindow::RemoveFromDesktop(note);
    for (std::size_t i = 0; i < unpacked.size(); ++i) {
        const TUnpackedArchive& a = unpacked[i];
        failed += a.failed;
        const std::string shown = BaseName(SlashPath(a.archive));
        for (const TUnpackedMember& m : a.members) {
            AddTempFile(m.file);
            AddTempFile(IndexNameFor(m.file));
            TSearchAllList item = ListForSearch(m.file, globals);
            item.shownName = shown + ":" + MemberFileName(m.member);
            item.archive = a.archive;
            lists[i].push_back(std::move(item));
        }
    }
    return lists;
}

}  // namespace nivra
