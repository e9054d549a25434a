#pragma once
// The DOS build's clock on the top row: the time as HH:MM:SS, centred in
// its rectangle, repainted from the application's idle step when the second
// changes. A status gadget: a right click opens its local menu.

#include <ctime>
#include <functional>
#include <string>

#include "gadgets/GadgetView.h"

namespace nivra {

class TClockView : public TGadgetView {
public:
    using TimeSource = std::function<std::time_t()>;

    // The clock's place for a screen of `cols` columns: the freq manager's
    // rectangle (the rightmost 10 columns of the top row) moved 15 columns
    // left and widened by 2 on each side.
    static TRect PlaceFor(int cols);

    explicit TClockView(const TRect& bounds, TimeSource now = {});
    std::unique_ptr<TGadgetView> Clone(const TRect& bounds) const override;

protected:
    std::string Sample() override;

private:
    TimeSource now_;
};

}  // namespace nivra
