/*
 * Keeps tests from leaking into each other: TempDir removes its directory when it goes out of
 * scope, and ConfigFixture resets strings, switches and table around each test, since these live
 * in shared module state.
 */
#pragma once
// Shared by the configuration tests: a fresh module state per test and a
// private temporary directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/Config.h"
#include "config/Strings.h"
#include "support/CommandLine.h"

namespace nivra::testing_config {

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so templ then holds the real name. On
        // failure path_ is empty, which tests check before use and the destructor takes as nothing
        // to remove.
        std::string templ = (std::filesystem::temp_directory_path() / "nivra-config-XXXXXX").string();
        path_ = ::mkdtemp(templ.data()) ? templ : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& contents) const {
        // The temporary stream dies at the end of this statement, so the file is flushed and
        // closed before its path is returned.
        std::ofstream(File(name), std::ios::binary) << contents;
        return File(name);
    }

private:
    std::string path_;
};

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitStrings();
        const char* argv[] = {"nivra"};
        InitConfig(1, argv);
    }
    void TearDown() override {
        LoadConfigText("");
        test::StartWith({});
        InitStrings();
    }
    // Selects the section and returns the key's index.
    static int Key(const char* section, const char* key) {
        // The selection outlives the call, so a plain FindKey afterwards searches the same
        // section.
        SelectSection(FindSection(section));
        return FindKey(key);
    }
};

}  // namespace nivra::testing_config
