#include "gadgets/SystemGadgets.h"

namespace nivra {

namespace {
constexpr uint64_t kMinJiffies = 100;  // a second of one processor
}  // namespace

TMemoryView::TMemoryView(const TRect& bounds, FigureSource meminfo)
    : TGadgetView(bounds), meminfo_(std::move(meminfo)) {
    if (!meminfo_) meminfo_ = [] { return ReadSmallFile("/proc/meminfo"); };
    Refresh();
}

std::unique_ptr<TGadgetView> TMemoryView::Clone(const TRect& bounds) const {
    return std::make_unique<TMemoryView>(bounds, meminfo_);
}

std::string TMemoryView::Sample() {
    const std::optional<uint64_t> kb = ParseMemAvailableKb(meminfo_());
    return kb ? FormatMemory(*kb) : std::string("?");
}

TLoadView::TLoadView(const TRect& bounds, FigureSource stat) : TGadgetView(bounds), stat_(std::move(stat)) {
    if (!stat_) stat_ = [] { return ReadSmallFile("/proc/stat"); };
    Refresh();
}

std::unique_ptr<TGadgetView> TLoadView::Clone(const TRect& bounds) const {
    return std::make_unique<TLoadView>(bounds, stat_);
}

std::string TLoadView::Sample() {
    const std::optional<CpuTimes> now = ParseCpuTimes(stat_());
    if (!now) return "CPU ?";
    // The idle step asks far more often than the figures move: a share of
    // a few jiffies would jump between 0 and 100.
    if (!Shown().empty() && now->total < last_.total + kMinJiffies) return Shown();
    const int load = LoadPercent(last_, *now);
    last_ = *now;
    return "CPU " + std::to_string(load) + "%";
}

}  // namespace nivra
