// Dimensions: the fixed rows, the bore's diametric dimension, the pipe-row dimensions of the
// plan, and which of their failures are discarded.

#include <cmath>

#include "draw_fixture.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct FixedRow {
    int row;
    std::pair<double, double> first, second, text;
    int precision;
};

const FixedRow kStartValueRows[] = {
    {1, {6.25, 13.15}, {13.75, 13.15}, {0, 13.62}, 2},
    {2, {6.25, 12.75}, {6.65, 12.75}, {0, 13.02}, 2},
    {3, {6.65, 13.15}, {13.35, 13.15}, {0, 13.42}, 2},
    {4, {13.75, 13.15}, {13.35, 13.15}, {0, 13.42}, 2},
    {5, {13.9, 8.55}, {11.8833, 8.55}, {14.3, 8.15}, 3},
    {6, {6.25, 10}, {7.4167, 10}, {14.3, 9.6}, 3},
    {8, {17.15, 10}, {21.55, 10}, {0, 9.73}, 3},
    {9, {17, 10}, {21.7, 10}, {0, 9.53}, 3},
    {10, {17.15, 10.3}, {18.65, 10.3}, {0, 10.57}, 3},
    {11, {18.65, 10.3}, {20.05, 10.3}, {0, 10.57}, 3},
    {12, {20.05, 10.3}, {21.55, 10.3}, {0, 10.57}, 3},
    {13, {20.05, 10.9}, {20.05, 11.05}, {20.32, 11.32}, 2},
    {14, {20.05, 12.15}, {20.05, 12.45}, {20.32, 11.32}, 2},
    {15, {13.9, 8.55}, {13.9, 9.05}, {14.17, 11.32}, 2},
    {16, {13.9, 9.05}, {13.9, 13}, {14.17, 11.32}, 2},
    {17, {13.9, 13}, {13.9, 13.15}, {14.17, 11.32}, 2},
    {18, {6.1, 10.3}, {6.1, 11.05}, {5.83, 11.32}, 2},
    {19, {6.1, 11.05}, {6.1, 12.15}, {5.83, 11.32}, 2},
    {20, {6.1, 12.15}, {6.1, 12.75}, {5.83, 11.32}, 2},
    {21, {13.9, 6.75}, {11.8833, 6.75}, {14.3, 7.15}, 3},
    {22, {6.25, 6.75}, {7.4167, 6.75}, {14.3, 7.15}, 3},
    {23, {13.9, 6.75}, {13.9, 2.05}, {14.3, 11.45}, 3},
    {24, {6.1, 6.6}, {6.1, 2.2}, {5.7, 11.45}, 3},
    {25, {10, 5.1}, {10, 3.7}, {10, 11.45}, 3},
};

std::vector<double> points(std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> t) {
    return {a.first, a.second, 0, b.first, b.second, 0, t.first, t.second, 0};
}

double length(const std::vector<double>& dim) { return std::hypot(dim[3] - dim[0], dim[4] - dim[1]); }

class DrawDimensions : public DrawFixture {};

TEST_F(DrawDimensions, FixedRowsWithTheStartValues) {
    runDraw();
    const auto dims = dimensions();
    ASSERT_EQ(dims.size(), 24u + 2u);
    for (std::size_t i = 0; i < std::size(kStartValueRows); ++i) {
        const auto& r = kStartValueRows[i];
        EXPECT_TRUE(near4(dims[i], points(r.first, r.second, r.text))) << "row " << r.row;
    }
}

TEST_F(DrawDimensions, EachPrecisionIsSetOnTheDimensionJustMade) {
    runDraw();
    std::vector<double> expected;
    for (const auto& r : kStartValueRows) expected.push_back(r.precision);
    expected.insert(expected.begin() + 6, 2);  // the diametric row 7
    expected.insert(expected.end(), {3, 3});   // one pipe row: outer diameter, bore
    std::vector<double> precisions;
    std::vector<std::string> targets;
    for (const auto& c : cad.callsTo("PrimaryUnitsPrecision")) {
        precisions.push_back(c.numbers.at(0));
        targets.push_back(c.object);
    }
    EXPECT_EQ(precisions, expected);
    for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i], "dimension" + std::to_string(i + 1));
}

TEST_F(DrawDimensions, DiametricAcrossTheLastPipesBore) {
    runDraw();
    const auto diametric = added("AddDimDiametric");
    ASSERT_EQ(diametric.size(), 1u);
    EXPECT_TRUE(near4(diametric[0].numbers, {19.0318, 11.2818, 0, 19.6682, 11.9182, 0, 0.3}));
}

TEST_F(DrawDimensions, DiametricWithoutPipesSitsAtXZero) {
    inputs.updNoRows = "0";
    runDraw();
    EXPECT_TRUE(near4(added("AddDimDiametric").at(0).numbers, {-0.3182, 11.2818, 0, 0.3182, 11.9182, 0, 0.3}));
}

TEST_F(DrawDimensions, DiametricOnTheThirdPipe) {
    inputs.updNoRows = "3";
    runDraw();
    const auto n = added("AddDimDiametric").at(0).numbers;
    EXPECT_NEAR((n[0] + n[3]) / 2, 22.15, 1e-9);
}

struct CopingCase {
    const char* name;
    const char* leftAbovePipe;
    const char* rightAbovePipe;
    double overallY;
    friend void PrintTo(const CopingCase& c, std::ostream* os) { *os << c.name; }
};

class DrawCopingTop : public DrawFixture, public ::testing::WithParamInterface<CopingCase> {};

TEST_P(DrawCopingTop, OverallDimensionsStandOnTheHigherTop) {
    inputs.txtHAbvPipe = {GetParam().leftAbovePipe, GetParam().rightAbovePipe};
    runDraw();
    const auto dims = dimensions();
    EXPECT_NEAR(dims[0][1], GetParam().overallY, 1e-9);
    EXPECT_NEAR(dims[0][7], GetParam().overallY + 0.47, 1e-9);
    EXPECT_NEAR(dims[2][1], GetParam().overallY, 1e-9);
    EXPECT_NEAR(dims[2][7], GetParam().overallY + 0.27, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawCopingTop,
                         ::testing::Values(CopingCase{"RightHigher", "0.60", "1", 13.15},
                                           CopingCase{"Equal", "0.60", "0.60", 12.75},
                                           CopingCase{"LeftHigher", "2", "1", 14.15}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pipe-row dimensions after the 24 fixed aligned ones: 'O' outer diameter, 'B' bore, 'G' gap.
std::string kinds(const std::vector<std::vector<double>>& dims) {
    std::string out;
    for (std::size_t i = 24; i < dims.size(); ++i) {
        const bool left = std::abs(dims[i][0] - 9) < 1e-9;
        out += !left ? 'B' : std::abs(length(dims[i]) - 1.1) < 1e-9 ? 'O' : 'G';
    }
    return out;
}

struct PipeRowCase {
    const char* name;
    const char* rows;
    const char* expected;
    const char* message;  // reported after the texts, or empty
    friend void PrintTo(const PipeRowCase& c, std::ostream* os) { *os << c.name; }
};

class DrawPipeRows : public DrawFixture, public ::testing::WithParamInterface<PipeRowCase> {};

TEST_P(DrawPipeRows, ThreeDimensionsPerRowTwoForTheLast) {
    inputs.updNoRows = GetParam().rows;
    runDraw();
    EXPECT_EQ(kinds(dimensions()), GetParam().expected);
    const std::string message = GetParam().message;
    EXPECT_EQ(tc.messages.texts(), message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawPipeRows,
                         ::testing::Values(PipeRowCase{"One", "1", "OB", ""}, PipeRowCase{"Three", "3", "OBGOBGOB", ""},
                                           PipeRowCase{"TwoAndAHalf", "2.5", "OBGOBGOB", ""},
                                           PipeRowCase{"Zero", "0", "", ""}, PipeRowCase{"Negative", "-2", "", ""},
                                           // the failed conversion is one of the pipe-row failures reported
                                           PipeRowCase{"NotANumber", "many", "", "Type mismatch"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawDimensions, OneRowInThePlan) {
    runDraw();
    const auto dims = dimensions();
    EXPECT_TRUE(near4(dims[24], {9, 4.95, 0, 9, 3.85, 0, 9, 4.4, 0}));
    EXPECT_TRUE(near4(dims[25], {11, 4.85, 0, 11, 3.95, 0, 11, 5.1, 0}));
}

TEST_F(DrawDimensions, ThreeRowsStepByOuterDiameterPlusGap) {
    inputs.updNoRows = "3";
    runDraw();
    const auto dims = dimensions();
    ASSERT_EQ(dims.size(), 24u + 8u);
    const std::size_t outer[] = {24, 27, 30}, gap[] = {26, 29};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(length(dims[outer[i]]), 1.1, 1e-9);
    EXPECT_NEAR(dims[outer[0]][1] - dims[outer[1]][1], 1.4, 1e-9);
    EXPECT_NEAR(dims[outer[1]][1] - dims[outer[2]][1], 1.4, 1e-9);
    for (auto g : gap) {
        EXPECT_NEAR(length(dims[g]), 0.3, 1e-9);
        EXPECT_NEAR(dims[g][7], 5.1, 1e-9) << "text at YL[16]";
    }
    EXPECT_NEAR(dims[gap[0]][1], dims[outer[0]][4], 1e-9) << "the gap starts where the pipe ends";
}

TEST_F(DrawDimensions, FixedDimensionFailuresAreDiscardedSilently) {
    cad.failCall("AddDimAligned", 1);
    cad.failCall("AddDimAligned", 20);
    cad.failCall("AddDimDiametric");
    runDraw();
    EXPECT_TRUE(tc.messages.shown.empty());
    EXPECT_EQ(dimensions().size(), 26u - 2u);
}

TEST_F(DrawDimensions, AFailedDimensionLeavesThePrecisionToThePreviousOne) {
    cad.failCall("AddDimAligned", 3);
    runDraw();
    const auto precision = cad.callsTo("PrimaryUnitsPrecision");
    // Row 3 failed: its precision (2) goes to row 2's dimension, the second one made.
    EXPECT_EQ(precision[2].object, "dimension2");
    EXPECT_EQ(precision[3].object, "dimension3") << "row 4 is the third dimension made";
}

TEST_F(DrawDimensions, TheFirstDimensionFailingLeavesALineInTheSharedReference) {
    cad.failCall("AddDimAligned", 1);
    runDraw();
    // The precision step meets the last hatch line, which has no precision: skipped.
    EXPECT_EQ(cad.callsTo("PrimaryUnitsPrecision").front().object, "dimension1");
    EXPECT_EQ(cad.callsTo("PrimaryUnitsPrecision").size(), 27u - 1u);
    EXPECT_TRUE(tc.messages.shown.empty());
}

TEST_F(DrawDimensions, UpdateGoesToRowTwentyFiveBeforeThePipeRows) {
    runDraw();
    const auto updates = cad.callsTo("Update");
    EXPECT_EQ(updates[3].object, "dimension25");
}

}  // namespace
}  // namespace vantor::testing
