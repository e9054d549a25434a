#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ftn/AddressList.h"
#include "ftn/FtnAddress.h"

namespace nivra {
namespace {

FtnAddress Addr(int z, int n, int f, int p = 0) {
    FtnAddress a;
    a.Zone = static_cast<int16_t>(z);
    a.Net = static_cast<int16_t>(n);
    a.Node = static_cast<int16_t>(f);
    a.Point = static_cast<int16_t>(p);
    return a;
}

class ShortMode {
public:
    explicit ShortMode(bool on) : old_(ShortAddressMode()) { SetShortAddressMode(on); }
    ~ShortMode() { SetShortAddressMode(old_); }

private:
    bool old_;
};

// Every address a caller collects by calling again while the position is
// within the text, formatted, with the kind as a suffix.
std::vector<std::string> ScanAll(const std::string& text, FtnAddress defaults) {
    std::vector<std::string> found;
    for (int pos = 1, guard = 0; pos <= static_cast<int>(text.size()) && guard < 1000; ++guard) {
        int kind = ScanAddress(text, pos, defaults);
        if (kind != akNone) found.push_back(FormatAddress(defaults) + "/k" + std::to_string(kind));
    }
    return found;
}

TEST(ScanAddress, FindsAddressesInFreeText) {
    struct Case {
        const char* text;
        bool shortMode;
        FtnAddress defaults;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"FidoNet 2:450/123.5 tel", false, {}, {"2:450/123.5/k4"}},
        {"2:450/1 and 2:5020/2.7", false, {}, {"2:450/1/k3", "2:5020/2.7/k4"}},
        // A slash right after the node or the point drops the candidate.
        {"files 2:450/1/2", true, {}, {}},
        {"2:450/1.2/3", true, {}, {}},
        {"C:\\FILES\\LIST.TXT", true, {}, {}},
        // A point separator without digits: nothing here, the search goes on.
        {"2:450/123.", false, {}, {}},
        {"2:450/123. 3:1/2", false, {}, {"3:1/2/k3"}},
        // Short forms need the switch and a clean lead-in.
        {"Board (450/123)", true, Addr(2, 5020, 0), {"2:450/123/k3"}},
        {"Board (450/123)", false, Addr(2, 5020, 0), {}},
        {"x450/123", true, Addr(2, 5020, 0), {}},
        {"Fido:450/1", true, Addr(2, 5020, 0), {"2:450/1/k3"}},
        {" /123", true, Addr(2, 450, 0), {"2:450/123/k3"}},
        {"2:450/1 451/2 /3", true, {}, {"2:450/1/k3", "2:451/2/k3", "2:451/3/k3"}},
        // Zone 0 is never returned, and its short successors stay in zone 0.
        {"0:450/1", false, {}, {}},
        {"0:450/1 /5 2:1/1", true, {}, {"2:1/1/k3"}},
        // Numbers are unsigned 16-bit: 32768..65535 read as written, a
        // number above 65535 makes the text no address, and the search
        // goes on after it.
        {"2:40000/7", false, {}, {"2:40000/7/k3"}},
        {"65535:65535/65535.65535", false, {}, {"65535:65535/65535.65535/k4"}},
        {"2:70000/1", false, {}, {}},
        {"2:99999999999/1", false, {}, {}},
        {"70000:450/1", true, Addr(2, 5020, 0), {}},
        {"2:450/65536", false, {}, {}},
        {"2:450/1.65536", false, {}, {}},
        {"2:450/65536.65537 3:1/2", false, {}, {"3:1/2/k3"}},
        {"(70000/1)", true, Addr(2, 5020, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShortMode mode(c.shortMode);
        EXPECT_EQ(ScanAll(c.text, c.defaults), c.expected);
    }
}

TEST(ScanAddress, PositionAndDefaults) {
    ShortMode mode(false);
    FtnAddress a = Addr(2, 450, 1, 7);
    int pos = 0;
    EXPECT_EQ(ScanAddress("2:450/", pos, a), akNone);
    EXPECT_EQ(pos, 7);  // right after the slash

    pos = 1;
    a.Name = "Sysop";
    ASSERT_EQ(ScanAddress("at 2:450/123 now", pos, a), akNode);
    EXPECT_EQ(a.Point, 0);  // the default point is not kept
    EXPECT_EQ(a.Name, "Sysop");
    EXPECT_EQ(pos, 13);  // just after the node digits

    pos = 1;
    EXPECT_EQ(ScanAddress("no address here", pos, a), akNone);
    EXPECT_GT(pos, 15);
}

TEST(FormatAddress, WritesPointOnlyWhenSet) {
    EXPECT_EQ(FormatAddress(Addr(2, 450, 123)), "2:450/123");
    EXPECT_EQ(FormatAddress(Addr(2, 450, 123, 5)), "2:450/123.5");
    // The fields hold unsigned numbers' bits.
    EXPECT_EQ(FormatAddress(Addr(-1, 0, 0)), "65535:0/0");
    EXPECT_EQ(FormatAddress(Addr(2, 40000, 7)), "2:40000/7");
    EXPECT_EQ(FormatAddress(Addr(2, 450, 1, 32768)), "2:450/1.32768");
    EXPECT_TRUE(SameAddress(Addr(1, 2, 3, 4), Addr(1, 2, 3, 4)));
    EXPECT_FALSE(SameAddress(Addr(1, 2, 3, 4), Addr(1, 2, 3, 5)));
}

TEST(AddressList, KeepsFirstAppearanceWithoutDuplicates) {
    TAddressList list;
    list.AddAddress(Addr(2, 450, 1));
    list.AddAddress(Addr(2, 450, 2));
    list.AddAddress(Addr(2, 450, 1));
    list.AddAddress(Addr(2, 450, 1));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(FormatAddress(list.At(0)), "2:450/1");
    EXPECT_EQ(FormatAddress(list.At(1)), "2:450/2");
    EXPECT_EQ(list.FindAddress(Addr(2, 450, 2)), 1);
    EXPECT_EQ(list.FindAddress(Addr(2, 450, 3)), -1);
}

TEST(AddressList, CompletesZoneAndNetFromCurrent) {
    TAddressList list;
    list.AddAddress(Addr(0, 0, 5));  // empty list: nothing to complete from
    EXPECT_EQ(FormatAddress(list.At(0)), "0:0/5");
    list.AddAddress(Addr(2, 5020, 1));
    list.AddAddress(Addr(0, 0, 7));    // zone and net from 2:5020/1
    list.AddAddress(Addr(0, 451, 8));  // zone only
    EXPECT_EQ(FormatAddress(list.At(2)), "2:5020/7");
    EXPECT_EQ(FormatAddress(list.At(3)), "2:451/8");
    EXPECT_EQ(list.Current(), 3);
    // A duplicate sets Current to -1, so the next short address stays in zone 0.
    list.AddAddress(Addr(2, 451, 8));
    EXPECT_EQ(list.Current(), -1);
    list.AddAddress(Addr(0, 0, 9));
    EXPECT_EQ(FormatAddress(list.At(4)), "0:0/9");
}

TEST(AddressList, DeletingKeepsCurrentInRange) {
    TAddressList list;
    list.AddAddress(Addr(2, 1, 1));
    list.AtFree(5);
    list.AtFree(0);
    EXPECT_TRUE(list.Empty());
    list.AtFree(0);
    list.AddAddress(Addr(0, 0, 3));  // Current is no longer valid: no completion
    EXPECT_EQ(FormatAddress(list.At(0)), "0:0/3");
}

}  // namespace
}  // namespace nivra
