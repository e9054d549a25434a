// The manager's side of the conversation with the viewers of freqs' lists.

#include "config/Commands.h"
#include "freqman/FreqManager.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {

void ForEachFreqLine(const TFreq& freq, const std::function<void(const std::string&, int32_t)>& f) {
    f(freq.ListName, freq.Line);
    for (const TFreqLine& line : freq.Joined) f(line.ListName, line.Line);
}

TView* FindListViewer(const std::string& listName) {
    if (listName.empty() || TProgram::deskTop == nullptr) return nullptr;
    std::string name = listName;
    return message(TProgram::deskTop, evBroadcast, cmFindFileViewer, &name);
}

void TTagForgetter::Forget(const std::string& list, int32_t line) {
    // Line 0 is a real line of a list: only a hand-made freq (-1) has none.
    if (line < 0) return;
    // Lines come list by list, as a rule: the viewer is asked for once.
    if (!found_ || list != list_) {
        list_ = list;
        viewer_ = FindListViewer(list);
        found_ = true;
    }
    if (viewer_)
        messageLong(viewer_, evBroadcast, cmForgetTag, line);
    else if (closed_)
        closed_->Add(list, line, TMarkChange::Forget);
}

void ForgetTags(const TFreq& freq, TClosedLists* closed) {
    TTagForgetter forget(closed);
    ForEachFreqLine(freq, [&forget](const std::string& list, int32_t line) { forget.Forget(list, line); });
}

void MarkLinesRequested(const TFreq& freq, TClosedLists* closed) {
    ForEachFreqLine(freq, [closed](const std::string& list, int32_t line) {
        TView* viewer = FindListViewer(list);
        if (viewer) messageLong(viewer, evBroadcast, cmLineRequested, line);
        if (!closed || line < 0) return;
        // An open list's index too: the file may still hold the tag (from
        // its close earlier in this run, or from an earlier run), which a
        // kill before the window closes would bring back as a pending freq.
        if (viewer) {
            TEvent ask = TEvent::Broadcast(cmGetIndexName);
            if (messageEvent(viewer, ask) && ask.message.infoPtr)
                closed->Known(list, *static_cast<const std::string*>(ask.message.infoPtr));
        }
        closed->Add(list, line, TMarkChange::Requested);
    });
}

void TClosedLists::Closed(const std::string& listName, const std::string& indexName) {
    Flush();
    indexes_[listName] = indexName;
}

void TClosedLists::Known(const std::string& listName, const std::string& indexName) {
    if (!listName.empty() && !indexName.empty()) indexes_[listName] = indexName;
}

void TClosedLists::Add(const std::string& listName, int32_t line, TMarkChange change) {
    if (listName.empty() || !indexes_.count(listName)) return;
    pending_[listName].push_back({line, change});
}

void TClosedLists::Flush() {
    for (auto& [list, marks] : pending_) {
        auto it = indexes_.find(list);
        // A marks change that cannot be written leaves the index as it was
        // written at close: the freq comes back pending, never lost.
        if (it != indexes_.end()) ChangeIndexMarks(it->second, marks);
    }
    pending_.clear();
}

}  // namespace nivra
