/*
 * Gives file tests a unique temporary folder, with helpers to build paths inside it and to list
 * what a test left there.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder for each test, removed after it.
class TempFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "runtime-files-XXXXXX").string();
        // mkdtemp fills in the X characters in place; a failure stops the test before dir_ is set.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            found.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order, so sorting lets tests compare against a fixed
        // list.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::filesystem::path dir_;
};
