#pragma once
// The set of enabled commands. Only codes 0-255 can be disabled; every
// higher code counts as enabled whatever the set holds, so the program's
// codes above 255 are never greyed out.

#include <bitset>
#include <cstdint>

namespace nivra {

class TCommandSet {
public:
    // A new set has every command enabled.
    TCommandSet() { bits_.set(); }

    bool Has(uint16_t cmd) const { return cmd > 255 || bits_.test(cmd); }
    void EnableCmd(uint16_t cmd) {
        if (cmd <= 255) bits_.set(cmd);
    }
    void DisableCmd(uint16_t cmd) {
        if (cmd <= 255) bits_.reset(cmd);
    }
    void EnableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
    void DisableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
    bool IsEmpty() const { return bits_.none(); }

    // An empty set, to collect commands for EnableCmd/DisableCmd(set).
    static TCommandSet None() {
        TCommandSet s;
        s.bits_.reset();
        return s;
    }
    TCommandSet& operator+=(uint16_t cmd) {
        EnableCmd(cmd);
        return *this;
    }
    bool operator==(const TCommandSet&) const = default;

private:
    std::bitset<256> bits_;
};

}  // namespace nivra
