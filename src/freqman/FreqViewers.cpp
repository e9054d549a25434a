// The manager's side of the conversation with the viewers of freqs' lists.

#include "config/Commands.h"
#include "freqman/FreqManager.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {

namespace {

// Every line a freq stands for: its own, then those joined into it.
template <class F>
void ForEachLine(const TFreq& freq, F&& f) {
    f(freq.ListName, freq.Line);
    for (const TFreqLine& line : freq.Joined) f(line.ListName, line.Line);
}

}  // namespace

TView* FindListViewer(const std::string& listName) {
    if (listName.empty() || TProgram::deskTop == nullptr) return nullptr;
    std::string name = listName;
    return message(TProgram::deskTop, evBroadcast, cmFindFileViewer, &name);
}

void ForgetTags(const TFreq& freq) {
    // Line 0 is a real line of a list: only a hand-made freq (-1) has none.
    ForEachLine(freq, [](const std::string& list, int32_t line) {
        if (line < 0) return;
        if (TView* viewer = FindListViewer(list)) messageLong(viewer, evBroadcast, cmForgetTag, line);
    });
}

void MarkLinesRequested(const TFreq& freq) {
    ForEachLine(freq, [](const std::string& list, int32_t line) {
        if (TView* viewer = FindListViewer(list)) messageLong(viewer, evBroadcast, cmLineRequested, line);
    });
}

}  // namespace nivra
