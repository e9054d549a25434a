#pragma once
// THelpViewer: the scrolling view of one help topic in the help window.
// It owns the help file and the current topic (both go with it). Cross
// references are drawn in their own colour, the selected one in a third;
// Tab and Shift+Tab move the selection; a click selects a reference, and
// Enter or a double click follows it (recording it in the topic history);
// cmPrevHelp goes back one topic; Esc closes the window. The text re-wraps
// when the view changes size.
//
// Colours: 1 normal text, 2 cross reference, 3 selected cross reference
// (entries 6, 7, 8 of the help window's palette).

#include <memory>

#include "help/HelpFile.h"
#include "help/HelpHistory.h"
#include "tui/views/Scroller.h"

namespace nivra {

class THelpViewer : public TScroller {
public:
    // References followed go into `history`, which outlives the viewer.
    THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                std::unique_ptr<THelpFile> helpFile, int32_t context, TTopicHistory& history);
    ~THelpViewer() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void ChangeBounds(const TRect& bounds) override;

    // Shows topic t from the top, the first reference selected.
    void SwitchToTopic(int32_t t);

    THelpTopic& Topic() { return *topic_; }
    int Selected() const { return selected_; }
    int32_t TopicNumber() const { return topicNumber_; }

    static constexpr int kHorizontalLimit = 78;

private:
    void HandleKey(TEvent& event);
    void HandleMouse(TEvent& event);
    void HandleCommand(TEvent& event);
    void SelectNext(bool forwards);
    void MakeSelectVisible();
    void FollowSelected();
    void DrawRefs(TDrawBuffer& b, int32_t line, uint8_t refColor, uint8_t selColor);

    std::unique_ptr<THelpFile> file_;
    TTopicHistory& history_;
    std::unique_ptr<THelpTopic> topic_;
    int32_t topicNumber_ = 0;
    int selected_ = 1;
};

}  // namespace nivra
