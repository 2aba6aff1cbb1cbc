#pragma once

#include <gtest/gtest.h>

#include <string>

// Each row of a case table names its ctest entry.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}
