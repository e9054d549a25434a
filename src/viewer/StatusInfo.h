#pragma once
// What the screen's bottom line says about the viewer that changed last, and
// how it is worded. The record starts with placeholder numbers (and comes
// back to them when a viewer closes); they are shown like any other state.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nivra {

class TFileListViewer;

struct TStatusInfo {
    std::string Name;  // focused file entry's name, " ", or "No file loaded"
    // Letters of Name that cp866 lacks (Name holds their ASCII stand-ins):
    // index in Name, character.
    std::vector<std::pair<int, char32_t>> NameWide;
    int64_t Size = 777;       // focused file entry's size (64-bit), -1 when not an entry
    int64_t TaggedBytes = 0;  // may pass 2 GiB
    int32_t TaggedCount = 0;
    int32_t NewCount = 0;  // new files of the list (the catalog's marks)
    int32_t Line = 13;     // focused line counted from 1
    int32_t Lines = 666;   // the lines of the viewer's list
    // A filter view: the entries it shows and the list's in all; -1 without.
    int32_t FilterEntries = -1;
    int32_t TotalEntries = -1;
    int32_t Cps = 0;  // -1 after a viewer closed
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    // The viewer shows a preview while its whole list loads: no counts yet.
    bool Loading = false;

    TStatusInfo();
};

// The record for `viewer`, or the no-list record (cps -1) for null.
TStatusInfo StatusInfoOf(const TFileListViewer* viewer);

struct TStatusTexts {
    std::string Left;   // "~"-marked, drawn from column 0
    std::string Right;  // "~"-marked, ends at the right edge
    // Cells of Left (counted without its "~" marks) that show a letter
    // cp866 lacks, from the file name: cell, character.
    std::vector<std::pair<int, char32_t>> LeftWide;
};
TStatusTexts FormatStatus(const TStatusInfo& info);

}  // namespace nivra
