// The outlines of the cross section, the end view and the plan: every vertex as drawn.

#include "draw_fixture.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;

// Polyline positions with the coping at road top level: cross section 0..12, then these.
constexpr int kEndView = 13;       // 6
constexpr int kPlan = 19;          // 8, then 4 per pipe
constexpr int kPlanPipes = 27;

struct Outline {
    int index;
    const char* feature;
    std::vector<double> vertices;
};

const std::vector<Outline> kStartValueOutlines = {
    // cross section
    {0, "right footing", xy({{11.8833, 8.55}, {13.9, 8.55}, {13.9, 9.05}, {11.8833, 9.05}, {11.8833, 8.55}})},
    {1, "left footing", xy({{7.5667, 10}, {6.1, 10}, {6.1, 10.3}, {7.5667, 10.3}, {7.5667, 10}})},
    {2, "right end wall", xy({{13.75, 9.05}, {13.75, 13.15}, {13.35, 13.15}, {13.35, 13}, {12.0333, 9.05}})},
    {3, "left end wall", xy({{6.25, 10.3}, {6.25, 12.75}, {6.65, 12.75}, {6.65, 12.6}, {7.4167, 10.3}})},
    {4, "ground level", xy({{6.25, 11.05}, {13.75, 11.05}})},
    {5, "pipe invert", xy({{6.25, 11.15}, {13.75, 11.15}})},
    {6, "inside top", xy({{6.25, 12.05}, {13.75, 12.05}})},
    {7, "outside top", xy({{6.25, 12.15}, {13.75, 12.15}})},
    {8, "filling bottom", xy({{7.2167, 10.9}, {12.65, 10.9}})},
    {9, "filling top", xy({{6.7, 12.45}, {13.1667, 12.45}})},
    {10, "left coping underside", xy({{6.65, 12.6}, {6.25, 12.6}})},
    {11, "right coping underside", xy({{13.35, 13}, {13.75, 13}})},
    {12, "road surface", xy({{6.65, 12.75}, {13.35, 13.15}})},
    // end view
    {13, "footing", xy({{17, 10.3}, {21.7, 10.3}, {21.7, 10}, {17, 10}, {17, 10.3}})},
    {14, "end wall", xy({{17.15, 10.3}, {17.15, 12.75}, {21.55, 12.75}, {21.55, 10.3}, {17.15, 10.3}})},
    {15, "filling block", xy({{18.65, 10.9}, {18.65, 12.45}, {20.05, 12.45}, {20.05, 10.9}, {18.65, 10.9}})},
    {16, "coping underside", xy({{17.15, 12.6}, {21.55, 12.6}})},
    {17, "left sloping line", xy({{17.15, 12.15}, {18.65, 11.15}})},
    {18, "right sloping line", xy({{20.05, 11.15}, {21.55, 12.15}})},
    // plan
    {19, "right footing", xy({{11.8833, 6.75}, {11.8833, 2.05}, {13.9, 2.05}, {13.9, 6.75}, {11.8833, 6.75}})},
    {20, "left footing", xy({{7.5667, 6.75}, {7.5667, 2.05}, {6.1, 2.05}, {6.1, 6.75}, {7.5667, 6.75}})},
    {21, "right wall base", xy({{12.0333, 6.6}, {12.0333, 2.2}, {13.75, 2.2}, {13.75, 6.6}, {12.0333, 6.6}})},
    {22, "left wall base", xy({{7.4167, 6.6}, {7.4167, 2.2}, {6.25, 2.2}, {6.25, 6.6}, {7.4167, 6.6}})},
    {23, "right coping edge", xy({{13.35, 6.6}, {13.35, 2.2}})},
    {24, "left coping edge", xy({{6.65, 6.6}, {6.65, 2.2}})},
    {25, "filling side", xy({{6.65, 5.1}, {13.35, 5.1}})},
    {26, "filling side", xy({{6.65, 3.7}, {13.35, 3.7}})},
    {27, "pipe outside", xy({{6.25, 4.95}, {13.75, 4.95}})},
    {28, "pipe inside", xy({{6.25, 4.85}, {13.75, 4.85}})},
    {29, "pipe inside", xy({{6.25, 3.95}, {13.75, 3.95}})},
    {30, "pipe outside", xy({{6.25, 3.85}, {13.75, 3.85}})},
    // end view: bed line and hatching
    {31, "bed line", xy({{16.3, 11.15}, {22.4, 11.15}})},
    {32, "first hatch a", xy({{16.55, 11.15}, {16.65, 11.05}})},
    {33, "first hatch b", xy({{16.55, 11.15}, {16.45, 11.05}})},
    {34, "first hatch c", xy({{21.95, 11.15}, {21.85, 11.05}})},
    {35, "first hatch d", xy({{21.95, 11.15}, {22.05, 11.05}})},
    {52, "last hatch a", xy({{16.8, 11.15}, {16.9, 11.05}})},
    {54, "last hatch c", xy({{22.2, 11.15}, {22.1, 11.05}})},
};

class DrawOutlines : public DrawFixture {};

TEST_F(DrawOutlines, StartValuesVertexByVertex) {
    runDraw();
    const auto lines = polylines();
    ASSERT_EQ(lines.size(), 56u + 1u) << "outlines, bed line, 24 hatch marks, border";
    for (const auto& o : kStartValueOutlines) EXPECT_TRUE(near4(lines[o.index], o.vertices)) << o.feature;
}

TEST_F(DrawOutlines, StartValueCircles) {
    runDraw();
    const auto circles = added("addCircle");
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_TRUE(near4(circles[0].numbers, {19.35, 11.6, 0, 0.45}));
    EXPECT_TRUE(near4(circles[1].numbers, {19.35, 11.6, 0, 0.55}));
}

TEST_F(DrawOutlines, EachGroupEndsWithOneUpdateOnItsNewestEntity) {
    runDraw();
    std::vector<std::string> updated;
    for (const auto& c : cad.callsTo("Update")) updated.push_back(c.object);
    EXPECT_THAT(updated, ElementsAre("polyline13", "polyline19", "polyline32", "dimension25", "text9", "polyline57",
                                     "leader1"));
}

TEST_F(DrawOutlines, CopingBelowRoadTopGivesElevenCrossSectionEntities) {
    inputs.chkCop = 0;
    runDraw();
    const auto lines = polylines();
    EXPECT_TRUE(near4(lines[10], xy({{6.25, 12.75}, {13.75, 13.15}})));
    EXPECT_TRUE(near4(lines[11], xy({{17, 10.3}, {21.7, 10.3}, {21.7, 10}, {17, 10}, {17, 10.3}})))
        << "the end view follows at once";
    EXPECT_EQ(cad.callsTo("Update").at(0).object, "polyline11");
}

TEST_F(DrawOutlines, VerticalInnerFaces) {
    inputs.cboSlope = "0.0";
    runDraw();
    const auto lines = polylines();
    EXPECT_TRUE(near4(lines[3], xy({{6.25, 10.3}, {6.25, 12.75}, {6.65, 12.75}, {6.65, 12.6}, {6.65, 10.3}})));
    EXPECT_TRUE(near4(lines[8], xy({{6.65, 10.9}, {13.35, 10.9}})));
    EXPECT_TRUE(near4(lines[9], xy({{6.65, 12.45}, {13.35, 12.45}})));
}

struct RowsCase {
    const char* name;
    const char* rows;
    std::vector<double> circleCentres;  // x of each pipe, bore and outside circle both
    int planPipes;
    friend void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }
};

class DrawRows : public DrawFixture, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(DrawRows, CirclesAndPlanPipeLines) {
    inputs.updNoRows = GetParam().rows;
    runDraw();
    const auto circles = added("addCircle");
    ASSERT_EQ(circles.size(), 2 * GetParam().circleCentres.size());
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const double x = GetParam().circleCentres[i / 2];
        EXPECT_TRUE(near4(circles[i].numbers, {x, 11.6, 0, i % 2 ? 0.55 : 0.45})) << "circle " << i;
    }
    const auto lines = polylines();
    // cross section 13 + end view 6 + plan 8 + pipes + bed line 1 + hatch 24 + border 1
    ASSERT_EQ(lines.size(), std::size_t(13 + 6 + 8 + 4 * GetParam().planPipes + 1 + 24 + 1));
    for (int r = 0; r < GetParam().planPipes; ++r) {
        const double y1 = 4.95 - 1.4 * r;
        for (int e = 0; e < 4; ++e) {
            const double y = y1 - std::vector<double>{0, 0.1, 1.0, 1.1}[e];
            EXPECT_TRUE(near4(lines[kPlanPipes + 4 * r + e], xy({{6.25, y}, {13.75, y}}))) << "pipe " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawRows,
    ::testing::Values(RowsCase{"One", "1", {19.35}, 1}, RowsCase{"Three", "3", {19.35, 20.75, 22.15}, 3},
                      RowsCase{"TwoAndAHalf", "2.5", {19.35, 20.75}, 3}, RowsCase{"Zero", "0", {}, 0},
                      RowsCase{"NotANumber", "two", {}, 0}, RowsCase{"Empty", "", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawOutlines, NoRowsLeaveTheFillingBlockTwoMarginsLessAGapWide) {
    inputs.updNoRows = "0";
    runDraw();
    const auto lines = polylines();
    EXPECT_TRUE(
        near4(lines[kEndView + 2], xy({{18.65, 10.9}, {18.65, 12.45}, {18.65, 12.45}, {18.65, 10.9}, {18.65, 10.9}})));
}

TEST_F(DrawOutlines, HatchingIsSixMarksEachSideWhateverTheInputs) {
    inputs.updNoRows = "x";
    inputs.txtWVNT = "";
    runDraw();
    const auto lines = polylines();
    // The bed line comes right after the plan's eight outlines; the border is last.
    const std::size_t bed = kPlan + 8;
    ASSERT_EQ(lines.size(), bed + 1 + 24 + 1);
    for (std::size_t i = bed + 1; i < bed + 25; ++i) {
        EXPECT_NEAR(lines[i][1] - lines[i][3], 0.1, 1e-9) << "hatch " << i;
        EXPECT_EQ(lines[i][1], lines[bed][1]) << "from the bed line";
    }
    EXPECT_EQ(added("AddText").size(), 9u) << "the Draw goes on";
}

}  // namespace
}  // namespace vantor::testing
