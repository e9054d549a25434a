#pragma once
// TRadioButtons: one of the items is on; `value` is its index. The mark
// follows the cursor keys, so moving is choosing.

#include "tui/controls/Cluster.h"

namespace nivra {

class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    bool Mark(int item) const override;
    void Press(int item) override;
    void MovedTo(int item) override;
    void SetData(const TDataRecord& rec, size_t& pos) override;
};

}  // namespace nivra
