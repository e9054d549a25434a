#pragma once
// ChooseFromArchive: from a packed list to the extracted file to open.
// Lists the archive (with a wait window), lets the operator choose a member
// (no dialog when there is exactly one), extracts it into TEMP (with a wait
// window) and, when the member is itself an archive, goes on inside it.
//
// What it shows goes through TArchiveUi, so that the application can use
// its own windows and tests can script the operator.

#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveMember.h"
#include "archive/Archivers.h"

namespace nivra {

class TArchiveUi {
public:
    virtual ~TArchiveUi() = default;
    // A wait window with message `message` (9 "Reading archive", 10
    // "Extracting file") about `name`; `waitingFor` names the program the
    // program waits for ("" for none). EndWait removes it.
    virtual void BeginWait(int message, const std::string& name, const std::string& waitingFor) = 0;
    virtual void EndWait() = 0;
    // Runs the member dialog titled `title` over the sorted members with
    // `focus` focused; the focused entry when the operator confirms, or
    // nullopt when he cancels. An entry with an empty name stands for
    // "nothing focused".
    virtual std::optional<TArchiveMember> ChooseMember(const std::string& title,
                                                       const std::vector<TArchiveMember>& members,
                                                       const std::string& focus) = 0;
    // An error box with an OK button; the text follows the static text
    // rules (3 centres, 13 breaks).
    virtual void ShowError(const std::string& text) = 0;
};

// Nested archives deeper than this are refused: an archive that holds
// itself would otherwise be unpacked without end.
inline constexpr int kMaxArchiveNesting = 8;

// The extracted file to open, or "" when the operator cancels or nothing
// could be extracted. Failures of the archiver are shown (naming the
// command) and end in "" or, when the dialog was up, the dialog again.
std::string ChooseFromArchive(const TArchivers& arcs, const std::string& path, TArchiveUi& ui);

// A list recorded from an archive, unpacked again: the member of `path`
// whose file name is `fileName` (any case; the first in the archive's
// order when several are), extracted into TEMP with the wait windows of
// ChooseFromArchive. "" when the archive cannot be read or extracted, or
// holds no such member (shown): a list that came out of an archive inside
// the archive is not looked for.
std::string ExtractListMember(const TArchivers& arcs, const std::string& path, const std::string& fileName,
                              TArchiveUi& ui);

// For a file that no archiver of `arcs` claims but that is an archive by its first
// bytes: the error text saying that no archiver is set up for its
// extension and where to set one up; "" otherwise (a list to open as it is).
std::string UnconfiguredArchiveText(const TArchivers& arcs, const std::string& path);

}  // namespace nivra
