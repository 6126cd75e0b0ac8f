#include "design/number_format.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "seams/fault.h"

namespace vantor {
namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* text;
};

class NumberPattern : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberPattern, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.pattern), c.text) << c.value << " with " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberPattern,
    ::testing::Values(FormatCase{7.5, "#0.000", "7.500"}, FormatCase{0.0125, "#0.000", "0.013"},
                      FormatCase{1, "#0", "1"}, FormatCase{2.5, "#0", "3"}, FormatCase{3.5, "#0", "4"},
                      FormatCase{1, "#0.", "1."}, FormatCase{2.5, "#0.", "3."}, FormatCase{6.7, "#0.00#", "6.70"},
                      FormatCase{6.13333, "#0.00#", "6.133"}, FormatCase{6.13333333, "#0.00", "6.13"},
                      FormatCase{0.05, "0.0#", "0.05"}, FormatCase{0.5, "0.0#", "0.5"},
                      FormatCase{12.0, "0.0#", "12.0"},
                      // Half away from zero on the decimal form, not on the binary value.
                      FormatCase{2.675, "#0.00", "2.68"}, FormatCase{1.0005, "#0.000", "1.001"},
                      FormatCase{0.0005, "#0.000", "0.001"}, FormatCase{0.00049, "#0.000", "0.000"},
                      FormatCase{-2.5, "#0", "-3"}, FormatCase{-0.0125, "#0.000", "-0.013"},
                      FormatCase{9.9996, "#0.000", "10.000"}, FormatCase{999.9995, "#0.000", "1000.000"},
                      FormatCase{0, "#0.000", "0.000"}, FormatCase{0, "#0", "0"},
                      FormatCase{123456789.0, "#0.000", "123456789.000"},
                      FormatCase{1e20, "#0", "100000000000000000000"}, FormatCase{4.4, "#0.000", "4.400"}));

TEST(NumberPatternTest, RejectsUnknownPatternsAndNonFiniteValues) {
    EXPECT_THROW(formatNumber(1, "0.0000"), std::invalid_argument);
    EXPECT_THROW(formatNumber(1.0 / 0.0 * 1, "#0.000"), Fault);
}

}  // namespace
}  // namespace vantor
