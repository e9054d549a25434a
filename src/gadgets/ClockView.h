#pragma once
// The DOS build's clock on the top row: the time as HH:MM:SS, centred in
// its rectangle, repainted from the application's idle step when the second
// changes. It takes no events and nothing talks to it.
//
// Colours: 1 the text (the menu bar's normal colour).

#include <ctime>
#include <functional>
#include <string>

#include "tui/views/View.h"

namespace nivra {

class TClockView : public TView {
public:
    using TimeSource = std::function<std::time_t()>;

    // The clock's place for a screen of `cols` columns: the freq manager's
    // rectangle (the rightmost 10 columns of the top row) moved 15 columns
    // left and widened by 2 on each side.
    static TRect PlaceFor(int cols);

    explicit TClockView(const TRect& bounds, TimeSource now = {});
    void Draw() override;
    const TPalette* GetPalette() const override;
    // Reads the time; repaints when the shown second changed.
    void Update();
    const std::string& Shown() const { return shown_; }

private:
    std::string Format(std::time_t t) const;

    TimeSource now_;
    std::string shown_;
};

}  // namespace nivra
