#pragma once
// The input lines' histories across runs (config/LastingHistory.h): read
// into the run's history lists at start, merged back at the end.

namespace nivra {

// [INTERFACE] HISTORY N: texts kept per list between runs (default 32,
// 0 keeps none).
int LastingHistoryLimit();
void LoadLastingHistory();
void SaveLastingHistory();

}  // namespace nivra
