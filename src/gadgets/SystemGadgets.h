#pragma once
// The memory and processor-load gadgets of the DOS build's top row. Each
// reads its figure through a source function (the /proc file by default),
// so tests give them their own text.

#include <functional>
#include <string>

#include "gadgets/GadgetView.h"
#include "gadgets/SystemFigures.h"

namespace nivra {

// The text of a system file, read afresh on every call.
using FigureSource = std::function<std::string()>;

// Available memory, e.g. "1.5G"; "?" when the system does not say.
class TMemoryView : public TGadgetView {
public:
    static constexpr int kWidth = 6;
    explicit TMemoryView(const TRect& bounds, FigureSource meminfo = {});
    std::unique_ptr<TGadgetView> Clone(const TRect& bounds) const override;

protected:
    std::string Sample() override;

private:
    FigureSource meminfo_;
};

// Processor load since the last sample, e.g. "CPU 12%"; the first sample
// counts from boot.
class TLoadView : public TGadgetView {
public:
    static constexpr int kWidth = 9;
    explicit TLoadView(const TRect& bounds, FigureSource stat = {});
    std::unique_ptr<TGadgetView> Clone(const TRect& bounds) const override;

protected:
    std::string Sample() override;

private:
    FigureSource stat_;
    CpuTimes last_;
};

}  // namespace nivra
