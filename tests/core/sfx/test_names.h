// Names parameterised cases after their labels, in the characters gtest accepts.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kiv::test {

struct LabelName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& parameter) const {
        std::string name = parameter.param.label;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    }
};

}  // namespace kiv::test
