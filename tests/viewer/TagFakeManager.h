#pragma once
// A stand-in for the freq manager in viewer tests: a hidden view of the
// program that answers the tag broadcasts (one by one and in batches) as the
// manager does,
// over a real TFreqCollection, and can be told to refuse.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <set>

#include "ViewerHarness.h"
#include "config/Commands.h"
#include "config/Strings.h"
#include "freq/Freq.h"
#include "platform/Profile.h"
#include "tui/views/View.h"

namespace nivra::test {

class FakeFreqManager : public TView {
public:
    FakeFreqManager() : TView(TRect(0, 0, 0, 0)) {
        eventMask |= evBroadcast;
        state &= static_cast<uint16_t>(~sfVisible);
    }

    void HandleEvent(TEvent& event) override {
        if (event.what != evBroadcast) return;
        // A list going away is heard even by a manager that refuses tags.
        if (event.message.command == cmFreqOriginGone) {
            freqs.Release(static_cast<const TFreqOrigin*>(event.message.infoPtr));
            return;
        }
        if (event.message.command == cmGetFreqSettings) {
            ClearEvent(event);
            event.message.infoPtr = &settings;
            return;
        }
        if (!accept) return;
        auto* freq = static_cast<TFreq*>(event.message.infoPtr);
        if (event.message.command == cmFreqAdd && freq) {
            ++adds;
            // An equal freq already there is no change, but still an answer.
            freqs.Insert(std::unique_ptr<TFreq>(freq));
            ClearEvent(event);
        } else if (event.message.command == cmFreqRemove && freq) {
            if (!freqs.Remove(*freq)) return;
            ClearEvent(event);
        } else if (event.message.command == cmFreqAddTagged && event.message.infoPtr) {
            const auto& batch = *static_cast<const TTagBatch*>(event.message.infoPtr);
            adds += static_cast<int>(batch.Tags.size());
            freqs.AddTagged(batch);
            ClearEvent(event);
        } else if (event.message.command == cmFreqRemoveTagged && event.message.infoPtr) {
            if (freqs.RemoveTagged(*static_cast<TUntagBatch*>(event.message.infoPtr)) == 0) return;
            ClearEvent(event);
        }
    }

    // File names of the pending freqs, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < freqs.Count(); ++i) names.push_back(freqs.At(i)->FileName);
        return names;
    }

    TFreqCollection freqs;
    TFreqSettings settings;  // answered to cmGetFreqSettings
    bool accept = true;
    int adds = 0;
};

// A viewer harness with the stand-in manager in the program.
class TaggingFixture : public ::testing::Test {
protected:
    void SetUp() override { manager = h.program->Insert(std::make_unique<FakeFreqManager>()); }

    TFileListViewer* Open(const std::string& name, const std::string& text) {
        TFileWindow* w = h.Open(name, text);
        return w ? w->Viewer() : nullptr;
    }
    // The file names of the tagged lines, by the marks in the store.
    static std::set<std::string> TaggedNames(const TFileListViewer& v) {
        std::set<std::string> names;
        for (int32_t n = 0; n < v.Range; ++n)
            if (v.List->LineTypeFlags(n) & lfTagged) names.insert(NameOf(v, n));
        return names;
    }
    static std::string NameOf(const TFileListViewer& v, int32_t n) {
        TLineInfo info;
        v.List->GetLine(n, info);
        return TrimRight(info.Text.substr(0, info.SizeCol - 1u));
    }
    static std::set<std::string> Set(std::initializer_list<const char*> names) {
        return {names.begin(), names.end()};
    }
    // Presses the right button on list line `from`, moves over `over` and
    // releases on the last of them (lines at screen row 2 + line).
    void RightDrag(int32_t from, std::initializer_list<int32_t> over) {
        int32_t release = from;
        for (int32_t line : over) {
            h.term->PushMouse(TermInput::MouseAction::Move, 5, 2 + line, mbRightButton);
            release = line;
        }
        h.term->PushMouse(TermInput::MouseAction::Up, 5, 2 + release, 0);
        TEvent press = TEvent::Mouse(evMouseDown, {5, 2 + from}, mbRightButton);
        h.program->HandleEvent(press);
    }

    ScopedBuildProfile profile{BuildKind::Dos};
    ViewerHarness h;
    FakeFreqManager* manager = nullptr;
};

}  // namespace nivra::test
