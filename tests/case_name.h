#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace tests {

/// Names a generated test case by its case's `name` field, so that a failure reads as the
/// case it is ("Cases/TapTest.QuickAndStillPointersTap/up_in_the_next_frame") rather than
/// by its index. Characters a test name cannot hold become '_'.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    }
};

}  // namespace tests
