// Which interpreter runs the commands, and what it is handed after "-c".

#include <sys/stat.h>

#include <string>

#include "ChildFixture.h"

namespace nivra::processtest {
namespace {

TEST(ShellChoice, ConfiguredThenComspecThenBinSh) {
    const struct {
        std::optional<std::string> configured;
        const char* comspec;
        std::string shell;
    } cases[] = {
        {"/usr/bin/bash", "/bin/dash", "/usr/bin/bash"},  // the setting wins
        {std::nullopt, "/bin/dash", "/bin/dash"},
        {std::nullopt, nullptr, "/bin/sh"},
        {std::nullopt, "", "/bin/sh"},      // set but empty
        {"   ", "/bin/dash", "/bin/dash"},  // blanks only: not set
        {" /bin/zsh ", nullptr, "/bin/zsh"},
        {"\\usr\\bin\\ksh", nullptr, "/usr/bin/ksh"},  // DOS-style separators
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured.value_or("(none)") + " / " + (c.comspec ? c.comspec : "(unset)"));
        EXPECT_EQ(ChooseShell(c.configured, c.comspec), c.shell);
    }
}

using ShellSettingsTest = ChildFixture;

// Each build reads its own key of [DIRECTORY]; the other build's key is no
// setting of its own.
TEST_F(ShellSettingsTest, EachBuildReadsItsOwnKey) {
    const std::string config =
        "[DIRECTORY]\n"
        "OS2SHELL \"/opt/os2/sh\"\n"
        "DOSSHELL \"/opt/dos/sh\"\n";
    const struct {
        BuildKind kind;
        std::string config;
        const char* comspec;
        std::string shell;
    } cases[] = {
        {BuildKind::Os2, config, "/bin/comspec", "/opt/os2/sh"},
        {BuildKind::Dos, config, "/bin/comspec", "/opt/dos/sh"},
        {BuildKind::Os2, "[DIRECTORY]\nDOSSHELL \"/opt/dos/sh\"\n", "/bin/comspec", "/bin/comspec"},
        {BuildKind::Dos, "[DIRECTORY]\nOS2SHELL \"/opt/os2/sh\"\n", "/bin/comspec", "/bin/comspec"},
        {BuildKind::Os2, "[DIRECTORY]\nDOSSHELL \"/opt/dos/sh\"\n", nullptr, "/bin/sh"},
        {BuildKind::Dos, "[FREQ]\nDOSSHELL \"/opt/dos/sh\"\n", nullptr, "/bin/sh"},           // wrong section
        {BuildKind::Os2, "[DIRECTORY]\nOS2SHELL /usr/bin/bash\n", nullptr, "/usr/bin/bash"},  // unquoted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + ": " + c.config);
        ScopedBuildProfile profile(c.kind);
        if (c.comspec)
            setenv("COMSPEC", c.comspec, 1);
        else
            unsetenv("COMSPEC");
        LoadConfigText(c.config);
        ReadShellSettings();
        EXPECT_EQ(ShellPath(), c.shell);
    }
}

// The chosen interpreter is the one that runs: a script standing in for it
// records what it was handed.
TEST_F(ShellSettingsTest, TheChosenInterpreterGetsDashCAndTheParameters) {
    ASSERT_TRUE(dir_.Write("fake-sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\n"));
    ASSERT_EQ(chmod(File("fake-sh").c_str(), 0755), 0);
    ScopedBuildProfile profile(BuildKind::Os2);
    UseShell(File("fake-sh"));
    Run(BuildKind::Os2, " list a^b ", "/o u't");
    EXPECT_EQ(ChildExitCode(), 0);
    EXPECT_EQ(Read("args"), "-c|{ list a^b\n} >>'/o u'\\''t'|");
}

TEST(ShellParameters, TrimmedCommandAndTheQuotedOutputFile) {
    EXPECT_EQ(ShellParameters("  arj l 'x.arj'  ", "/tmp/list", true), "{ arj l 'x.arj'\n} >>'/tmp/list'");
    EXPECT_EQ(ShellParameters("cmd", "/tmp/it's", true), "{ cmd\n} >>'/tmp/it'\\''s'");
    EXPECT_EQ(ShellParameters("a^b ^^", "f", true), "{ a^b ^^\n} >>'f'") << "no caret doubling";
    EXPECT_EQ(ShellParameters(" cmd ", "/tmp/list", false), "cmd") << "a pipe needs no redirection";
}

}  // namespace
}  // namespace nivra::processtest
