/*
 * Keeps visited topic numbers in a ring, with end_ as the next slot to write and ptr_ as the entry
 * being shown. Push moves both, while Prev moves only ptr_, so a gap between them tells the next
 * Push that the user has walked back.
 */
#include "help/HelpHistory.h"

#include <string>
#include <vector>

#include "config/Debug.h"

namespace nivra {

namespace {

// Adding 127 instead of subtracting 1 keeps the remainder from going negative: slot 0 gives 127.
int Before(int slot) { return (slot + kHistorySlots - 1) % kHistorySlots; }

}  // namespace

void TTopicHistory::PushItem(int32_t topic) {
    constexpr const char* kWhere = "HelpNew/PushTopic/PushItem";
    DebugTrace(kWhere, "StkEnd was " + std::to_string(end_));
    DebugTrace(kWhere, "Push " + std::to_string(topic) + " to " + std::to_string(end_));
    ring_[size_t(end_)] = topic;
    end_ = (end_ + 1) % kHistorySlots;
    DebugTrace(kWhere, "StkEnd after: " + std::to_string(end_));
}

void TTopicHistory::Push(int32_t topic) {
    DebugTrace("HelpNew/PushTopic", "Add " + std::to_string(topic) + " to global history");
    if (used_ && ptr_ != Before(end_)) {
        // Starts below the newest entry, which the walk left behind. With 10, 20, 30 stored and
        // ptr_ back on 10, pushing 40 leaves 10, 20, 30, 20, 10, 40.
        const int start = Before(Before(end_));
        DebugTrace("HelpNew/PushTopic", "StkPtr " + std::to_string(ptr_) + " StkEnd " + std::to_string(end_) +
                                            " I " + std::to_string(start));
        // Taken first: appending may overwrite the slots being read once
        // the ring is full.
        std::vector<int32_t> walked;
        for (int i = start;; i = Before(i)) {
            walked.push_back(ring_[size_t(i)]);
            if (i == ptr_ || int(walked.size()) >= kHistorySlots) break;
        }
        for (int32_t t : walked) PushItem(t);
    }
    PushItem(topic);
    used_ = true;
    ptr_ = Before(end_);
    DebugTrace("HelpNew/PushTopic", "Set StkPtr to " + std::to_string(ptr_));
}

int32_t TTopicHistory::Prev() {
    DebugTrace("HelpNew/PrevTopic",
               "Cur topic ptr " + std::to_string(ptr_) + " ^=" + std::to_string(ring_[size_t(ptr_)]));
    if (!used_) return 0;
    if (ptr_ != 0) ptr_ = ptr_ - 1;
    DebugTrace("HelpNew/PrevTopic",
               "Prev topic ptr " + std::to_string(ptr_) + " ^=" + std::to_string(ring_[size_t(ptr_)]));
    return ring_[size_t(ptr_)];
}

void TTopicHistory::RecordOpened(int32_t topic) {
    // An unused ring holds zeros, so without used_ topic 0 would seem recorded already.
    if (used_ && ring_[size_t(ptr_)] == topic) return;
    Push(topic);
}

}  // namespace nivra
