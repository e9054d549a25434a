#pragma once
// Shared pieces of the request-writer tests: a fixed clock, settings that
// are restored afterwards, freqs built in one line and a hex diff for
// byte-exact comparisons.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "freq/Clock.h"
#include "freq/Freq.h"
#include "freq/FreqFiles.h"
#include "freq/FreqWriter.h"
#include "freq/RequestLog.h"
#include "support/TempDir.h"

namespace nivra::test {

// 2026-12-21 (a Monday) 07:05:09.42
inline TLocalTime FixedTime() {
    TLocalTime t;
    t.Year = 2026;
    t.Month = 12;
    t.Day = 21;
    t.Hour = 7;
    t.Minute = 5;
    t.Second = 9;
    t.Hundredths = 42;
    t.WeekDay = 1;
    return t;
}

// Runs under env_ (a fixed clock, the settings a test puts there), with a
// state directory of its own (the MSGID serial file lives there), which is
// put back when the test ends, the request log closed.
class WriterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Clock = [] { return FixedTime(); };
        if (const char* v = std::getenv("XDG_STATE_HOME")) savedState_ = v;
        ::setenv("XDG_STATE_HOME", state_.Path().c_str(), 1);
    }
    void TearDown() override {
        ReleaseRequestLog();
        if (savedState_)
            ::setenv("XDG_STATE_HOME", savedState_->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    test::TempDir state_;
    TWriterEnv env_;

private:
    std::optional<std::string> savedState_;
};

inline FtnAddress Addr(int zone, int net, int node, int point = 0, std::string name = {}) {
    FtnAddress a;
    a.Zone = static_cast<int16_t>(zone);
    a.Net = static_cast<int16_t>(net);
    a.Node = static_cast<int16_t>(node);
    a.Point = static_cast<int16_t>(point);
    a.Name = std::move(name);
    return a;
}

inline TFreq MakeFreq(std::string name, FtnAddress to, uint32_t attr = 0, std::vector<std::string> desc = {},
                      FtnAddress from = Addr(2, 5020, 1234, 5, "Ivan Petrov")) {
    TFreq f(name, "BBS.LST", from, to, 10, std::move(desc));
    f.Attr = attr;
    return f;
}

// "offset: expected | actual" rows of the first differing 16-byte blocks.
inline std::string HexDiff(const std::string& expected, const std::string& actual) {
    std::string out;
    int shown = 0;
    const std::size_t n = std::max(expected.size(), actual.size());
    for (std::size_t row = 0; row < n && shown < 6; row += 16) {
        std::string e = row < expected.size() ? expected.substr(row, 16) : "";
        std::string a = row < actual.size() ? actual.substr(row, 16) : "";
        if (e == a) continue;
        ++shown;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%06zx:", row);
        out += buf;
        for (const std::string* part : {&e, &a}) {
            for (unsigned char c : *part) {
                std::snprintf(buf, sizeof buf, " %02x", c);
                out += buf;
            }
            out += part == &e ? " |" : "\n";
        }
    }
    return out;
}

// BINK mode into Outbound/ of a fresh directory, own address 2:5020/1234.
class OutboundFixture : public WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        TFreqSettings s;
        s.Mode = TRequestMode::Bink;
        s.Address = Addr(2, 5020, 1234);
        s.BinkOutbound = dir_.File("Outbound");
        env_.Settings = s;
    }
    // One freq in a run of its own; error_ holds the run's error.
    bool Write(const TFreq& f) {
        TCreateRun run = BeginCreateRun(env_);
        bool ok = WriteFreq(f, run);
        EndCreateRun(run);
        error_ = run.Error;
        return ok;
    }
    // The freqs as one group of a run; the outcome of each.
    std::vector<bool> WriteGroup(const std::vector<TFreq>& freqs) {
        std::vector<const TFreq*> group;
        for (const TFreq& f : freqs) group.push_back(&f);
        TCreateRun run = BeginCreateRun(env_);
        std::vector<bool> ok;
        WriteFreqs(group, run, ok);
        EndCreateRun(run);
        error_ = run.Error;
        return ok;
    }
    TempDir dir_;
    std::string error_;
};

#define EXPECT_BYTES_EQ(expected, actual)                                                                    \
    EXPECT_TRUE((expected) == (actual)) << "sizes " << (expected).size() << " / " << (actual).size() << "\n" \
                                        << ::nivra::test::HexDiff((expected), (actual))

}  // namespace nivra::test
