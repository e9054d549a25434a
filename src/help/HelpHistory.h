#pragma once
// The topic history of a run: a ring of 128 topic numbers that every help
// window of the run shares, so the previous-topic command walks back
// through every topic followed since start-up, across help windows. The
// application owns it and gives it to each help window.
//
// Push records a topic followed by a cross reference. After going back and
// then following a new reference, the topics walked back over are
// appended again (newest first) before the new one, so nothing seen is
// lost from the walk. Prev steps back and never passes slot 0; with
// nothing recorded it gives topic 0.

#include <array>
#include <cstdint>

namespace nivra {

inline constexpr int kHistorySlots = 128;

class TTopicHistory {
public:
    void Push(int32_t topic);
    int32_t Prev();
    // A topic help was opened on: pushed unless it is the current entry
    // already (F1 twice on one view adds it once).
    void RecordOpened(int32_t topic);

    // The slots of the ring: the next one written, the current one.
    int End() const { return end_; }
    int Ptr() const { return ptr_; }

private:
    void PushItem(int32_t topic);

    std::array<int32_t, kHistorySlots> ring_{};
    int end_ = 0;
    int ptr_ = 0;
    bool used_ = false;
};

}  // namespace nivra
