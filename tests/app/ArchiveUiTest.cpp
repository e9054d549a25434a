// The wait window's text while an archiver runs: the message table's text
// about the archive or member, and the program being waited for; names
// with letters cp866 lacks in it and in the error boxes.
#include <gtest/gtest.h>

#include <memory>

#include "config/Messages.h"
#include "tui/core/Keys.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Program.h"
#include "viewer/ArchiveUi.h"

namespace nivra::apptest {
namespace {

TEST(ArchiveUi, WaitTextNamesWhatTheProgramWaitsFor) {
    InitMessages("");
    EXPECT_EQ("\r\x03Reading archive\r\x03/lists/BBS.ZIP\r\x03Please wait\r\x03(waiting for unzip)",
              TAppArchiveUi::WaitText(9, "/lists/BBS.ZIP", "unzip").cells);
    EXPECT_EQ(
        "\r\x03"
        "Extracting file\r\x03"
        "100%-files.txt\r\x03Please wait",
        TAppArchiveUi::WaitText(10, "100%-files.txt", "").cells);
}

// Names from the archive and the file system in the wait window and the
// error box: in their letters, cp866 ones as they are; the table's text
// (code page 866) stays as it is.
TEST(ArchiveUi, NamesWithLettersCp866LackShowInThem) {
    InitMessages("");
    auto terminal = std::make_unique<HeadlessTerminal>(80, 25);
    HeadlessTerminal* term = terminal.get();
    TProgram program(std::move(terminal));
    program.InitParts();
    program.SetEndWhenInputEnds(true);
    const auto screenHas = [&](const std::string& utf8) {
        program.Flush();
        for (int y = 0; y < term->Rows(); ++y)
            if (term->RowUtf8(y).find(utf8) != std::string::npos) return true;
        return false;
    };
    TAppArchiveUi ui;
    ui.BeginWait(10, "\u00c5\u00c4\u00d6/\u0418\u0413\u0420\u0410.TXT", "7z");
    EXPECT_TRUE(screenHas("\u00c5\u00c4\u00d6/\u0418\u0413\u0420\u0410.TXT"));
    ui.EndWait();
    bool shown = false;
    term->SetEmptyQueueHook([&] {
        shown = shown || screenHas("\u00c5\u00c4\u00d6.lst is no longer in");
        term->PushKey(kbEnter);
    });
    ui.ShowError("\x03\u00c5\u00c4\u00d6.lst is no longer in\r\x03/lists/M\u00e5l.zip");
    EXPECT_TRUE(shown);
    term->SetEmptyQueueHook(nullptr);
    const TShownText table = TAppArchiveUi::ErrorText(Message(5));
    EXPECT_EQ(table.cells, Message(5));
    EXPECT_TRUE(table.wide.empty());
}

}  // namespace
}  // namespace nivra::apptest
