#pragma once
// TCheckBoxes: every item is on or off on its own; `value` holds item i in
// bit i.

#include "tui/controls/Cluster.h"

namespace nivra {

class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    bool Mark(int item) const override;
    void Press(int item) override;
};

}  // namespace nivra
