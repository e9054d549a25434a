#pragma once
// TView: the base of everything on screen. A view lives in its owner's
// coordinate system (`origin` is relative to the owner's top-left corner)
// and is owned by its owner group: TGroup::Insert takes ownership, the
// destructor of a group destroys its subviews, and `owner` is a plain
// back pointer. A view is never deleted inside its own HandleEvent: post a
// command and let the loop act after dispatch.
//
// Drawing: Draw() paints through WriteBuf/WriteLine/WriteChar/WriteStr,
// which write into the active TScreen clipped to the view and every owner.
// DrawView() only asks for a repaint: the program paints the whole tree
// back to front into its back buffer once per turn of the event loop (or
// when TProgram::Flush() is called during long work) and hands it to the
// terminal in one piece, so overlapping views never flicker.
//
// Data: dialogs move their controls' values as a TDataRecord, one std::any
// per control that has data, in insertion order. A control reports how many
// values it holds (DataSize, usually 0 or 1), appends them in GetData and
// reads them back from `pos` in SetData.

#include <any>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tui/core/CommandSet.h"
#include "tui/core/Commands.h"
#include "tui/core/DrawBuffer.h"
#include "tui/core/Event.h"
#include "tui/core/Geometry.h"
#include "tui/core/Palette.h"

namespace nivra {

class TGroup;

using TDataRecord = std::vector<std::any>;

// State bits.
enum : uint16_t {
    sfVisible = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004,  // block cursor
    sfShadow = 0x0008,
    sfActive = 0x0010,
    sfSelected = 0x0020,
    sfFocused = 0x0040,
    sfDragging = 0x0080,
    sfDisabled = 0x0100,
    sfModal = 0x0200,
    sfDefault = 0x0400,
    sfExposed = 0x0800,
};

// Option bits.
enum : uint16_t {
    ofSelectable = 0x0001,
    ofTopSelect = 0x0002,
    ofFirstClick = 0x0004,
    ofFramed = 0x0008,
    ofPreProcess = 0x0010,
    ofPostProcess = 0x0020,
    ofBuffered = 0x0040,
    ofTileable = 0x0080,
    ofCenterX = 0x0100,
    ofCenterY = 0x0200,
    ofCentered = ofCenterX | ofCenterY,
    ofValidate = 0x0400,
    // Kept inside the owner: a view too big or placed partly outside is
    // moved, and shrunk down to MinFitSize where it must, when it is
    // inserted and whenever the owner changes size (dialogs).
    ofFitInOwner = 0x0800,
};

// Grow modes: which edges follow the owner's bottom-right corner when the
// owner changes size; gfGrowRel scales the view with its owner instead.
enum : uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,
};

// Drag modes for DragView.
enum : uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

class TView {
public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // --- drawing -----------------------------------------------------------
    virtual void Draw();
    // Asks for a repaint of the screen (see the header comment).
    void DrawView();
    // Returns the palette that maps this view's colours into its owner's;
    // nullptr passes colour numbers through unchanged.
    virtual const TPalette* GetPalette() const;
    // Maps one colour number through this view's and every owner's palette;
    // the high and low bytes of `color` are mapped separately, so a pair of
    // colours for MoveCStr comes back as a pair of attributes.
    uint16_t GetColor(uint16_t color) const;
    uint8_t MapColor(uint8_t color) const;

    // WriteBuf takes w x h cells of buf row by row, WriteLine repeats the
    // first w cells on h rows; both take attributes as they stand.
    // WriteChar and WriteStr take a colour number of this view.
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf);
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf);
    void WriteChar(int x, int y, uint8_t ch, uint8_t color, int count);
    void WriteStr(int x, int y, std::string_view str, uint8_t color);

    // --- events ------------------------------------------------------------
    virtual void HandleEvent(TEvent& event);
    // Fetches the next event through the owner chain (the program reads the
    // terminal); PutEvent makes it the next one returned.
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    void ClearEvent(TEvent& event);
    // Mouse tracking: reads events until one in `mask` or a mouse-up comes;
    // returns false on the mouse-up, and on an empty event when no program
    // is above to deliver more (a view driven by hand, in a lone group).
    bool MouseEvent(TEvent& event, uint16_t mask);
    bool MouseInView(TPoint globalPoint) const;
    // True when the view would handle an event of this kind now.
    bool EventAvail();

    // --- state -------------------------------------------------------------
    virtual void SetState(uint16_t aState, bool enable);
    bool GetState(uint16_t aState) const { return (state & aState) == aState; }
    // Selectable, visible and enabled: Tab, Insert and ExecView may give it
    // the focus.
    bool CanTakeFocus() const {
        return (options & ofSelectable) && (state & sfVisible) && !(state & sfDisabled);
    }
    // Visible and every owner up to the program visible.
    bool Exposed() const;
    void Show();
    void Hide();
    void ShowCursor();
    void HideCursor();
    void BlockCursor();
    void NormalCursor();
    void SetCursor(int x, int y);
    bool Focus();
    void Select();
    // False when cmd must not go ahead (a dialog refusing to close).
    virtual bool Valid(uint16_t command);
    virtual void EndModal(uint16_t command);
    // Runs the view modally; the base class returns cmCancel at once.
    virtual uint16_t Execute();

    // --- geometry ----------------------------------------------------------
    TRect GetBounds() const;
    TRect GetExtent() const;
    TRect GetClipRect() const;
    TPoint MakeGlobal(TPoint local) const;
    TPoint MakeLocal(TPoint global) const;
    void SetBounds(const TRect& bounds);
    virtual void ChangeBounds(const TRect& bounds);
    void Locate(TRect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    // Bounds after the owner's size changed by `delta`, by growMode:
    // FitBounds(GrownBounds(delta)).
    void CalcBounds(TRect& bounds, TPoint delta) const;
    // Wanted bounds and their restoration. When the owner shrinks, the
    // view's size limits (or ofFitInOwner) may clamp it; it still keeps the
    // bounds it would have had unclamped, and grows back from those, not
    // from the clamped ones, when the owner grows again. So a view squeezed
    // by a tiny terminal gets its size and place back. Any placement from
    // elsewhere (SetBounds, Locate, a drag) makes the new bounds the wanted
    // ones.
    //   GrownBounds: the wanted bounds moved by growMode, unclamped.
    //   FitBounds:   what the view takes of the given wanted bounds in its
    //                owner now (size limits; ofFitInOwner moves and shrinks).
    //   KeepWantedBounds: after ChangeBounds(FitBounds(w)), remembers w.
    TRect WantedBounds() const { return hasWanted_ ? wanted_ : GetBounds(); }
    TRect GrownBounds(TPoint delta) const;
    TRect FitBounds(TRect wanted) const;
    void KeepWantedBounds(const TRect& wanted);
    // Places the view by FitBounds of its current bounds (and keeps them as
    // the wanted ones); the owner calls it on insertion.
    void FitIntoOwner();
    // The smallest size at which every part of the view stays reachable;
    // a group counts its children. At least SizeLimits' minimum.
    virtual TPoint MinFitSize() const;
    virtual void SizeLimits(TPoint& min, TPoint& max) const;
    // Moves or resizes with the mouse (event is the press) or, when event is
    // a key or command, with the keyboard: arrows move, Shift+arrows resize,
    // Enter keeps, Esc restores.
    void DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // --- data and help -----------------------------------------------------
    virtual size_t DataSize() const;
    virtual void GetData(TDataRecord& rec) const;
    virtual void SetData(const TDataRecord& rec, size_t& pos);
    virtual uint16_t GetHelpCtx() const;

    // --- commands ----------------------------------------------------------
    static bool CommandEnabled(uint16_t command);
    static void EnableCommand(uint16_t command);
    static void DisableCommand(uint16_t command);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void GetCommands(TCommandSet& commands);
    static void SetCommands(const TCommandSet& commands);
    static TCommandSet curCommandSet;
    static bool commandSetChanged;

    // --- tree --------------------------------------------------------------
    TGroup* Owner() const { return owner; }
    TView* TopView();
    // Moves this view in front of `target` among its siblings (nullptr: to
    // the front of all).
    void PutInFrontOf(TView* target);
    void MakeFirst();

    TGroup* owner = nullptr;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    uint8_t growMode = 0;
    uint8_t dragMode = dmLimitLoY;
    uint16_t helpCtx = 0;
    uint16_t state = sfVisible;
    uint16_t options = 0;
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

private:
    TRect wanted_;
    bool hasWanted_ = false;

protected:
    // True when the owner chain ends in a program, whose GetEvent waits for
    // input; elsewhere an empty event means none will ever come.
    bool HasEventSource() const;
    void DragByMouse(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize);
    void DragByKeys(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize);
};

// Sends an event of kind `what` with `command` and the info to `receiver`;
// returns the view that answered (cleared the event), or nullptr. The
// receiver may be nullptr (nothing happens).
TView* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr = nullptr);
TView* messageLong(TView* receiver, uint16_t what, uint16_t command, int32_t infoLong);
// Delivers a prepared event and returns the view that answered; the event
// is left as the answerer wrote it, for senders that want a value back.
TView* messageEvent(TView* receiver, TEvent& event);

}  // namespace nivra
