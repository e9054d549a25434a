#include "help/HelpHistory.h"

#include <array>
#include <string>
#include <vector>

#include "config/Debug.h"

namespace nivra {

namespace {

struct History {
    std::array<int32_t, kHistorySlots> ring{};
    int end = 0;
    int ptr = 0;
    bool used = false;
};

History& TheHistory() {
    static History h;
    return h;
}

int Before(int slot) { return (slot + kHistorySlots - 1) % kHistorySlots; }

void PushItem(int32_t topic) {
    History& h = TheHistory();
    constexpr const char* kWhere = "HelpNew/PushTopic/PushItem";
    DebugTrace(kWhere, "StkEnd was " + std::to_string(h.end));
    DebugTrace(kWhere, "Push " + std::to_string(topic) + " to " + std::to_string(h.end));
    h.ring[size_t(h.end)] = topic;
    h.end = (h.end + 1) % kHistorySlots;
    DebugTrace(kWhere, "StkEnd after: " + std::to_string(h.end));
}

}  // namespace

void PushTopic(int32_t topic) {
    History& h = TheHistory();
    DebugTrace("HelpNew/PushTopic", "Add " + std::to_string(topic) + " to global history");
    if (h.used && h.ptr != Before(h.end)) {
        const int start = Before(Before(h.end));
        DebugTrace("HelpNew/PushTopic", "StkPtr " + std::to_string(h.ptr) + " StkEnd " + std::to_string(h.end) +
                                            " I " + std::to_string(start));
        // Taken first: appending may overwrite the slots being read once
        // the ring is full.
        std::vector<int32_t> walked;
        for (int i = start;; i = Before(i)) {
            walked.push_back(h.ring[size_t(i)]);
            if (i == h.ptr || int(walked.size()) >= kHistorySlots) break;
        }
        for (int32_t t : walked) PushItem(t);
    }
    PushItem(topic);
    h.used = true;
    h.ptr = Before(h.end);
    DebugTrace("HelpNew/PushTopic", "Set StkPtr to " + std::to_string(h.ptr));
}

int32_t PrevTopic() {
    History& h = TheHistory();
    DebugTrace("HelpNew/PrevTopic", "Cur topic ptr " + std::to_string(h.ptr) + " ^=" +
                                        std::to_string(h.ring[size_t(h.ptr)]));
    if (!h.used) return 0;
    if (h.ptr != 0) h.ptr = h.ptr - 1;
    DebugTrace("HelpNew/PrevTopic", "Prev topic ptr " + std::to_string(h.ptr) + " ^=" +
                                        std::to_string(h.ring[size_t(h.ptr)]));
    return h.ring[size_t(h.ptr)];
}

void RecordOpenedTopic(int32_t topic) {
    const History& h = TheHistory();
    if (h.used && h.ring[size_t(h.ptr)] == topic) return;
    PushTopic(topic);
}

void ResetTopicHistory() { TheHistory() = History{}; }
int HistoryEnd() { return TheHistory().end; }
int HistoryPtr() { return TheHistory().ptr; }

}  // namespace nivra
