#pragma once
// Help contexts: the topic numbers of the help file that F1 opens for the
// view that has the focus. Views set their helpCtx from these; the shipped
// help source (help/nivra.hlp.txt) defines a topic of the same name and
// number for each, and a test holds the two together. 0 is the topic index
// (what a view without a context of its own gets); 1 is the layer's
// hcDragging, shown while a window is moved or resized.

#include <cstdint>

namespace nivra {

enum : uint16_t {
    hcContents = 0,
    hcWindowMove = 1,
    // Screens.
    hcMainScreen = 10,
    hcFileViewer = 11,
    hcStatusLine = 12,
    hcFreqManager = 13,
    hcOutputWindow = 14,
    hcHelpWindow = 15,
    // Menus.
    hcMenus = 20,
    hcMenuInfo = 21,
    hcMenuFile = 22,
    hcMenuFreq = 23,
    hcMenuArea = 24,
    hcMenuSearch = 25,
    hcMenuWindows = 26,
    hcMenuHelp = 27,
    // Dialogs of the application.
    hcOpenDialog = 30,
    hcChDirDialog = 31,
    hcAboutBox = 32,
    hcArchiveDialog = 33,
    // Dialogs of the viewer.
    hcSearchDialog = 40,
    hcGoToLine = 41,
    hcAreaList = 42,
    hcFileInfo = 43,
    hcFromDialog = 44,
    hcToDialog = 45,
    hcCpsDialog = 46,
    hcAddressHistory = 47,
    hcTagging = 48,
    hcSelectMask = 49,
    hcSearchAll = 54,
    hcNodeInfo = 55,
    hcNewFiles = 60,
    hcRequests = 61,
    hcFilter = 62,
    // The freq manager's dialogs and questions.
    hcFreqList = 50,
    hcEditFreq = 51,
    hcCreateFreqs = 52,
    hcBusyFlag = 53,
};

struct THelpContextName {
    const char* name;  // the topic's name in the help source
    uint16_t context;
};

// Every context above with its topic name, for the check against the help
// source.
inline constexpr THelpContextName kHelpContextNames[] = {
    {"Contents", hcContents},
    {"WindowMove", hcWindowMove},
    {"MainScreen", hcMainScreen},
    {"FileViewer", hcFileViewer},
    {"StatusLine", hcStatusLine},
    {"FreqManager", hcFreqManager},
    {"OutputWindow", hcOutputWindow},
    {"HelpWindow", hcHelpWindow},
    {"Menus", hcMenus},
    {"MenuInfo", hcMenuInfo},
    {"MenuFile", hcMenuFile},
    {"MenuFreq", hcMenuFreq},
    {"MenuArea", hcMenuArea},
    {"MenuSearch", hcMenuSearch},
    {"MenuWindows", hcMenuWindows},
    {"MenuHelp", hcMenuHelp},
    {"OpenDialog", hcOpenDialog},
    {"ChDirDialog", hcChDirDialog},
    {"AboutBox", hcAboutBox},
    {"ArchiveDialog", hcArchiveDialog},
    {"SearchDialog", hcSearchDialog},
    {"GoToLine", hcGoToLine},
    {"AreaList", hcAreaList},
    {"FileInfo", hcFileInfo},
    {"FromDialog", hcFromDialog},
    {"ToDialog", hcToDialog},
    {"CpsDialog", hcCpsDialog},
    {"AddressHistory", hcAddressHistory},
    {"Tagging", hcTagging},
    {"SelectMask", hcSelectMask},
    {"FreqList", hcFreqList},
    {"EditFreq", hcEditFreq},
    {"CreateFreqs", hcCreateFreqs},
    {"BusyFlag", hcBusyFlag},
    {"SearchAll", hcSearchAll},
    {"NodeInfo", hcNodeInfo},
    {"NewFiles", hcNewFiles},
    {"Requests", hcRequests},
    {"Filter", hcFilter},
};

}  // namespace nivra
