#pragma once
// Palettes map a view's colour numbers (1-based) into its owner's colour
// numbers, up to the application palette whose entries are attributes. The
// application palette has 151 entries; 1-127 belong to the layer with this
// fixed role layout (the program's colour keys write into it):
//   1 desktop; 2-7 menus (normal, disabled, shortcut, selected, selected
//   disabled, selected shortcut); 8-15 blue, 16-23 cyan, 24-31 grey window
//   (frame passive, frame active, frame icons, scroll bar page, scroll bar
//   controls, scroller normal, scroller selected, reserved); 32-63 grey,
//   64-95 cyan, 96-127 blue dialog (see TDialogRole).
// Entries 128-151 are the program's and are 0 in the layer's palettes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace nivra {

class TPalette {
public:
    TPalette() = default;
    TPalette(std::initializer_list<uint8_t> entries) : data_(entries) {}
    TPalette(const uint8_t* entries, size_t count) : data_(entries, entries + count) {}

    size_t Size() const { return data_.size(); }
    // 1-based; out-of-range indices read 0 (which maps to the error colour).
    uint8_t operator[](size_t index) const {
        return index >= 1 && index <= data_.size() ? data_[index - 1] : 0;
    }
    void Set(size_t index, uint8_t value) {
        if (index >= 1 && index <= data_.size()) data_[index - 1] = value;
    }
    const std::vector<uint8_t>& Data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

constexpr size_t kAppPaletteSize = 151;
// Shown where a colour number falls outside a palette: blinking-free white
// on red, loud enough to notice in testing.
constexpr uint8_t kErrorAttr = 0x4F;

enum class AppPaletteKind { Color = 0, BlackWhite = 1, Monochrome = 2 };

// The layer's application palettes (151 entries, 128-151 zero).
const TPalette& DefaultAppPalette(AppPaletteKind kind);

// Offsets of the window palettes in the application palette.
enum : uint8_t { kBlueWindowBase = 8, kCyanWindowBase = 16, kGrayWindowBase = 24 };
// Offsets of the dialog palettes in the application palette.
enum : uint8_t { kGrayDialogBase = 32, kCyanDialogBase = 64, kBlueDialogBase = 96 };

// Colour numbers inside a window's 8-entry palette.
enum TWindowRole : uint8_t {
    wcFramePassive = 1,
    wcFrameActive,
    wcFrameIcons,
    wcScrollBarPage,
    wcScrollBarControls,
    wcScrollerNormal,
    wcScrollerSelected,
    wcReserved,
};

// Colour numbers inside a dialog's 32-entry palette.
enum TDialogRole : uint8_t {
    dcFramePassive = 1,
    dcFrameActive,
    dcFrameIcons,
    dcScrollBarPage,
    dcScrollBarControls,
    dcStaticText,
    dcLabelNormal,
    dcLabelHighlight,
    dcLabelShortcut,
    dcButtonNormal,
    dcButtonDefault,
    dcButtonSelected,
    dcButtonDisabled,
    dcButtonShortcut,
    dcButtonShadow,
    dcClusterNormal,
    dcClusterSelected,
    dcClusterShortcut,
    dcInputNormal,
    dcInputSelected,
    dcInputArrows,
    dcHistoryArrow,
    dcHistorySides,
    dcHistoryBarPage,
    dcHistoryBarControls,
    dcListNormal,
    dcListFocused,
    dcListSelected,
    dcListDivider,
    dcInfoPane,
    dcClusterDisabled,
    dcReserved,
};

}  // namespace nivra
