#pragma once
// The program-wide topic history: a ring of 128 topic numbers that every
// help window shares, so the previous-topic command walks back through
// every topic followed since start-up, across help windows.
//
// PushTopic records a topic followed by a cross reference. After going
// back and then following a new reference, the topics walked back over
// are appended again (newest first) before the new one, so nothing seen
// is lost from the walk. PrevTopic steps back and never passes slot 0;
// with nothing recorded it gives topic 0.

#include <cstdint>

namespace nivra {

inline constexpr int kHistorySlots = 128;

void PushTopic(int32_t topic);
int32_t PrevTopic();
// A topic help was opened on: pushed unless it is the current entry
// already (F1 twice on one view adds it once).
void RecordOpenedTopic(int32_t topic);

// Start-up state (empty); for tests.
void ResetTopicHistory();
// The slots of the ring, for tests.
int HistoryEnd();
int HistoryPtr();

}  // namespace nivra
