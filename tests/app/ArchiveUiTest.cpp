// The wait window's text while an archiver runs: the message table's text
// about the archive or member, and the program being waited for.
#include <gtest/gtest.h>

#include "viewer/ArchiveUi.h"
#include "config/Messages.h"

namespace nivra::apptest {
namespace {

TEST(ArchiveUi, WaitTextNamesWhatTheProgramWaitsFor) {
    ResetMessages();
    EXPECT_EQ("\r\x03Reading archive\r\x03/lists/BBS.ZIP\r\x03Please wait\r\x03(waiting for unzip)",
              TAppArchiveUi::WaitText(9, "/lists/BBS.ZIP", "unzip"));
    EXPECT_EQ("\r\x03" "Extracting file\r\x03" "100%-files.txt\r\x03Please wait",
              TAppArchiveUi::WaitText(10, "100%-files.txt", ""));
}

}  // namespace
}  // namespace nivra::apptest
