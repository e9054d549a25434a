#pragma once
// A headless program with a freq manager on its top row, a stand-in for a
// filelist viewer on the desktop that records what the manager tells it,
// and replaceable writers that record every request and can fail or report
// a busy destination.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/Commands.h"
#include "filelist/ListSettings.h"
#include "freq/Freq.h"
#include "freqman/FreqManager.h"
#include "freqman/FreqOutput.h"
#include "ftn/AddressList.h"
#include "tui/views/Desktop.h"
#include "viewer/DialogsHarness.h"

namespace nivra::test {

// Answers cmFindFileViewer for its list name and records the line messages.
class FakeViewer : public TView {
public:
    explicit FakeViewer(std::string listName) : TView(TRect(0, 0, 1, 1)), ListName(std::move(listName)) {
        eventMask = 0xFFFF;
    }
    void HandleEvent(TEvent& event) override {
        if (event.what != evBroadcast) return;
        const int32_t line = event.message.infoLong;
        switch (event.message.command) {
            case cmFindFileViewer: {
                const auto* name = static_cast<const std::string*>(event.message.infoPtr);
                if (name && *name == ListName) ClearEvent(event);
                break;
            }
            case cmForgetTag:
                Forgotten.push_back(line);
                ClearEvent(event);
                break;
            case cmKeepTags:
                ++KeepAsked;
                if (KeepsIndex) ClearEvent(event);
                break;
            case cmLineRequested:
                Requested.push_back(line);
                ClearEvent(event);
                break;
            case cmGetFocusedLine:
                ClearEvent(event);
                event.message.infoLong = Focused;
                break;
            case cmFocusLine:
                Focused = line;
                FocusMoves.push_back(line);
                ClearEvent(event);
                break;
            case cmExpandMacros: {
                auto* request = static_cast<TExpandRequest*>(event.message.infoPtr);
                ExpandModes.push_back(request->Mode);
                // Stands for the viewer's own macros: the focused line's number.
                std::string& text = *request->Text;
                for (auto at = text.find("~FF"); at != std::string::npos; at = text.find("~FF"))
                    text.replace(at, 3, "line" + std::to_string(Focused));
                ClearEvent(event);
                break;
            }
            case cmGetListSettings:
                ClearEvent(event);
                event.message.infoPtr = &Settings;
                break;
            case cmGetListAddresses:
                ClearEvent(event);
                event.message.infoPtr = &Addresses;
                break;
            default:
                break;
        }
    }

    std::string ListName;
    std::vector<int32_t> Forgotten, Requested, FocusMoves;
    std::vector<TMacroMode> ExpandModes;
    int32_t Focused = 7;
    int KeepAsked = 0;
    bool KeepsIndex = true;  // false: a list that can keep no index
    TListSettings Settings;
    TAddressList Addresses;
};

inline FtnAddress Addr(int16_t zone, int16_t net, int16_t node, int16_t point = 0) {
    FtnAddress a;
    a.Zone = zone;
    a.Net = net;
    a.Node = node;
    a.Point = point;
    return a;
}

inline std::unique_ptr<TFreq> MakeFreq(const std::string& name, const std::string& list, int32_t line,
                                       FtnAddress to = Addr(2, 5020, 52)) {
    return std::make_unique<TFreq>(name, list, Addr(2, 5020, 9999), to, line,
                                   std::vector<std::string>{"desc of " + name});
}

class FreqManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ =
            h_.Program().Insert(std::make_unique<TFreqManager>(TFreqManager::PlaceFor(80), FakeOutput()));
    }
    // The manager's settings, kept for one made by UseOutput.
    void UseSettings(const TFreqSettings& settings) {
        settings_ = settings;
        manager_->UseSettings(settings, {});
    }

    // Writers that record what they are asked; write_, when a test sets it,
    // answers for the request writer.
    TFreqOutput FakeOutput() {
        return {
            [this](const TFreqSettings& settings, const TRequestLogSettings&) {
                ++begins_;
                TCreateRun run;
                run.Mode = settings.Mode;
                return run;
            },
            [this](const TFreq& freq, TCreateRun& run) {
                if (write_) return write_(freq, run);
                written_.push_back(freq.FileName);
                if (failing_.count(freq.FileName)) {
                    run.Error = "Disk full on " + freq.FileName;
                    return false;
                }
                return true;
            },
            [this](TCreateRun&) { ++ends_; },
            [this](const FtnAddress& to, const TFreqSettings&) {
                busyAsked_++;
                return busy_.count(FormatAddress(to)) != 0;
            },
            [this](std::string_view path) {
                flags_.emplace_back(path);
                return true;
            },
        };
    }
    // A manager writing through `output` (its gaps the real writers) in
    // place of the one made by SetUp.
    void UseOutput(TFreqOutput output) {
        h_.Program().Destroy(manager_);
        manager_ = h_.Program().Insert(
            std::make_unique<TFreqManager>(TFreqManager::PlaceFor(80), std::move(output), settings_));
    }
    void UseRealWriters() { UseOutput({}); }

    FakeViewer& AddViewer(const std::string& list) {
        return *TProgram::deskTop->Insert(std::make_unique<FakeViewer>(list));
    }
    // Hands a freq to the manager as a tagging viewer does.
    bool Tag(std::unique_ptr<TFreq> freq) {
        TFreq* raw = freq.release();
        if (message(&h_.Program(), evBroadcast, cmFreqAdd, raw)) return true;
        delete raw;  // refused: still ours
        return false;
    }
    bool Untag(const std::string& name, const std::string& list, int32_t line) {
        auto key = MakeFreq(name, list, line);
        return message(&h_.Program(), evBroadcast, cmFreqRemove, key.get()) != nullptr;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < manager_->Freqs().Count(); ++i)
            names.push_back(manager_->Freqs().At(i)->FileName);
        return names;
    }
    // At the next dry queue: checks the screen shows `text`, then queues keys.
    void Answer(const std::string& text, std::initializer_list<uint16_t> keys) {
        std::vector<uint16_t> k(keys);
        h_.AtIdle([this, text, k] {
            EXPECT_TRUE(h_.Term().Contains(text)) << "screen lacks \"" << text << "\"";
            for (uint16_t key : k) h_.Key(key);
        });
    }

    DialogHarness h_;
    TFreqManager* manager_ = nullptr;
    TFreqSettings settings_;
    int begins_ = 0, ends_ = 0, busyAsked_ = 0;
    std::vector<std::string> written_, flags_;
    std::set<std::string> failing_, busy_;
    std::function<bool(const TFreq&, TCreateRun&)> write_;
};

}  // namespace nivra::test
