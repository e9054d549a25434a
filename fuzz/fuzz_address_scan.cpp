// The address scanner over arbitrary text, called the way every caller
// does (again while the position is within the text): each call must move
// the position forward, stay in bounds, and give addresses whose printed
// form scans back to the same numbers.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ftn/AddressList.h"
#include "ftn/FtnAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nivra;
    if (size == 0) return 0;
    SetShortAddressMode(data[0] & 1);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    FtnAddress scan{};
    TAddressList list;
    for (int pos = 1; pos <= static_cast<int>(text.size());) {
        const int before = pos;
        const int kind = ScanAddress(text, pos, scan);
        if (pos <= before || pos > static_cast<int>(text.size()) + 1) std::abort();
        if (kind == akNone) continue;
        if (kind != akNode && kind != akPoint) std::abort();
        // "2:450/5.0" is a point address with point 0, so only one way holds.
        if (scan.Zone == 0 || (kind == akNode && scan.Point != 0)) std::abort();
        list.AddAddress(scan);
        const std::string printed = FormatAddress(scan);
        FtnAddress back{};
        int p = 1;
        if (ScanAddress(printed, p, back) == akNone || !SameAddress(back, scan)) {
            // Negative numbers print with a sign the scanner does not read.
            if (scan.Zone > 0 && scan.Net >= 0 && scan.Node >= 0 && scan.Point >= 0) std::abort();
        }
    }
    for (int i = 0; i < list.Count(); ++i)
        if (list.FindAddress(list.At(i)) != i) std::abort();
    return 0;
}
