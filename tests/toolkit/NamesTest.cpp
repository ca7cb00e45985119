// Numbers read from object names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Names.h"

namespace {

// A table of texts is run through parseDecimalInt, checking both its result and what it leaves in
// the output variable.
struct IntCase {
    std::string text;
    bool ok;
    int value;
};

TEST(Names, DecimalIntegersWithOptionalSignAndBlanks) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    const std::vector<IntCase> cases = {
        {"0", true, 0},
        {"12", true, 12},
        {"-7", true, -7},
        {"+7", true, 7},
        {"  42\t", true, 42},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},  // out of range is no integer
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"+-3", false, 0},
        {"--3", false, 0},
        {"4 2", false, 0},
        {"4x", false, 0},
        {"0x1A", false, 0},
        {"1e3", false, 0},
        {"3.0", false, 0},
        {"Soap", false, 0},
        {std::string("1\0", 2), false, 0},
    };
    for (const IntCase& c : cases) {
        // A value no case expects, so a failed parse that writes to its output is caught.
        int out = -99;
        EXPECT_EQ(parseDecimalInt(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : -99) << '"' << c.text << '"';
    }
}

}  // namespace
