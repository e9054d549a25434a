/*
 * Checks the table of program messages: the built-in texts, their replacement from a file, the
 * limits on that file, and how the configuration names it. A test loads a file directly with
 * LoadMessages, or sets MSGFILE with LoadConfigText and then calls ReadMessageSettings, and reads
 * the texts back with Message(n). Line n of a file goes to message n, counted from 1, so message 0
 * is out of a file's reach. The table outlives a single load, and the build profile in force
 * decides how many messages it has.
 */
#include "config/Messages.h"

#include <gtest/gtest.h>

#include "ConfigTestUtil.h"
#include "platform/Profile.h"

namespace nivra {
namespace {

using testing_config::ConfigFixture;
using testing_config::TempDir;

// InitMessages("") puts the built-in texts back on both sides of a test, so a file loaded by one
// test cannot show up in the next.
class MessagesTest : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        InitMessages("");
    }
    void TearDown() override {
        InitMessages("");
        ConfigFixture::TearDown();
    }
    TempDir dir_;
};

TEST_F(MessagesTest, BuiltInTableFollowsTheBuild) {
    const std::pair<int, std::string> samples[] = {
        {0, "1.20.6 Alpha."},
        {1, "\r\x03Out of memory!"},
        {9, "\r\x03Reading archive\r\x03%s\r\x03Please wait"},
        {13, "Internal error 1:\rAccess to not existing line %d"},
        {20, ":))"},
        {52, "F1 ~H~elp"},
        {57, "  %s ~%d~ KBytes "},
        {62,
         "\x03"
         "Busy flag detected!\r\x03You should not freq now!\r\x03"
         "Create freq anyway ?"},
    };
    for (const auto& [n, text] : samples) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Message(n), text);
    }
    {
        // The inner block ends the DOS profile before the OS/2 one begins. MessageCount is the
        // highest message number rather than the number of texts: with 63, Message(63) exists;
        // with 62, it is empty.
        ScopedBuildProfile dos(BuildKind::Dos);
        EXPECT_EQ(MessageCount(), 63);
        EXPECT_EQ(Message(63),
                  "\x03"
                  "Cannot create freq! Continue?");
    }
    ScopedBuildProfile os2(BuildKind::Os2);
    EXPECT_EQ(MessageCount(), 62);
    EXPECT_EQ(Message(63), "");
    EXPECT_EQ(Message(-1), "");
    EXPECT_EQ(Message(1000), "");
}

TEST_F(MessagesTest, FileReplacesOnlyNonEmptyLines) {
    const std::string file = dir_.Write("ru.msg", "\r\n#13#3\"Fajl ne najden: %s\"\r\nplain words here\n");
    LoadMessages(file);
    EXPECT_EQ(Message(1), "\r\x03Out of memory!");
    EXPECT_EQ(Message(2),
              "\r\x03"
              "Fajl ne najden: %s");
    EXPECT_EQ(Message(3), "plain words here");
    EXPECT_EQ(Message(4),
              "\r\x03"
              "File is empty");

    // A later load with empty lines keeps what the earlier one replaced.
    LoadMessages(dir_.Write("other.msg", "\n\n\nfour\n"));
    EXPECT_EQ(Message(2),
              "\r\x03"
              "Fajl ne najden: %s");
    EXPECT_EQ(Message(4), "four");
    LoadMessages(dir_.File("missing.msg"));
    EXPECT_EQ(Message(4), "four");
}

TEST_F(MessagesTest, LimitsOfTheFile) {
    std::string lines;
    lines += "\"" + std::string(150, 'a') + "\"\n";  // decoded, then cut to 100
    lines += std::string(300, 'b') + "\n";           // cut to 255, then to 100
    for (int n = 3; n <= 64; ++n) lines += "line " + std::to_string(n) + "\n";
    ScopedBuildProfile os2(BuildKind::Os2);
    LoadMessages(dir_.Write("long.msg", lines));
    EXPECT_EQ(Message(1), std::string(100, 'a'));
    EXPECT_EQ(Message(2), std::string(100, 'b'));
    EXPECT_EQ(Message(62), "line 62");
    EXPECT_EQ(Message(0), "1.20.6 Alpha.");  // never replaced
    ScopedBuildProfile dos(BuildKind::Dos);
    EXPECT_EQ(Message(63),
              "\x03"
              "Cannot create freq! Continue?");  // line 63 was beyond the OS/2 table
}

TEST_F(MessagesTest, ReadMessageSettingsUsesMsgFileOnly) {
    const std::string file = dir_.Write("my.msg", "One\n");
    LoadConfigText("[DIRECTORY]\nMSGFILE " + file + "\n");
    ReadMessageSettings();
    EXPECT_EQ(MessageFileName(), file);
    EXPECT_EQ(Message(1), "One");

    // Without MSGFILE nothing is reloaded; the texts stay.
    LoadConfigText("[DIRECTORY]\n");
    ReadMessageSettings();
    EXPECT_EQ(MessageFileName(), "NIVRA.MSG");
    EXPECT_EQ(Message(1), "One");

    LoadConfigText("[DIRECTORY]\nMSGFILE " + dir_.File("gone.msg") + "\n");
    ReadMessageSettings();
    EXPECT_EQ(Message(1), "One");
}

TEST_F(MessagesTest, MsgFileIsFoundInAnyLetterCase) {
    const struct {
        const char* onDisk;
        const char* named;
    } cases[] = {
        {"other.msg", "OTHER.MSG"},
        {"OTHER.MSG", "other.msg"},
        {"Other.Msg", "oTHER.mSG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // A new directory for each case leaves one spelling on disk; in a shared one, a file from
        // an earlier case could match as well.
        TempDir dir;
        dir.Write(c.onDisk, std::string("Text of ") + c.onDisk + "\n");
        InitMessages("");
        LoadConfigText("[DIRECTORY]\nMSGFILE " + dir.File(c.named) + "\n");
        ReadMessageSettings();
        EXPECT_EQ(Message(1), std::string("Text of ") + c.onDisk);
        EXPECT_EQ(MessageFileName(), dir.File(c.named));  // the name as configured
    }
}

}  // namespace
}  // namespace nivra
