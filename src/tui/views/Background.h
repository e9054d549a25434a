#pragma once
// TBackground: fills the desktop with one pattern character in colour 1.

#include "tui/views/View.h"

namespace nivra {

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, uint8_t aPattern);
    void Draw() override;
    const TPalette* GetPalette() const override;
    uint8_t pattern;
};

}  // namespace nivra
