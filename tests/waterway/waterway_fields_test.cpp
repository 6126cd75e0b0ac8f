// The calculator's figures: unit conversion, atoc, the count rule and the events' guards.
#include <gtest/gtest.h>

#include "waterway/waterway_fields.h"

namespace vantor::waterway {
namespace {

WaterwayFields typed(const std::string& catchment, int unit = 0, const std::string& diameter = "900") {
    WaterwayFields f;
    f.cboUnit = unit;
    f.cboDia = diameter;
    f.txtCatchment = catchment;
    EXPECT_EQ(catchmentChanged(f), std::nullopt);
    return f;
}

struct Example {
    const char* catchment;
    int unit;
    const char* diameter;
    const char* acres;
    const char* sqFt;
    const char* sqM;
    const char* count;
    friend void PrintTo(const Example& e, std::ostream* os) { *os << e.catchment << " " << kUnitTexts.at(static_cast<std::size_t>(e.unit)); }
};

class WorkedExample : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExample, ShowsEveryStage) {
    const Example& e = GetParam();
    const WaterwayFields f = typed(e.catchment, e.unit, e.diameter);
    EXPECT_EQ(f.lblCA, e.acres);
    EXPECT_EQ(f.lblWW[0], e.sqFt);
    EXPECT_EQ(f.lblWW[1], e.sqM);
    EXPECT_EQ(f.txtNo, e.count);
}

INSTANTIATE_TEST_SUITE_P(
    Catchments, WorkedExample,
    ::testing::Values(Example{"50", 0, "900", "50", "20.00", "1.86", "3"},
                      Example{"1", 1, "900", "640.00", "161.500", "15.01", "24"},
                      // 100 acres takes the 0.225 rule with three decimals, just below it the 2.5 rule.
                      Example{"100", 0, "900", "100", "40.000", "3.72", "6"},
                      Example{"99.99", 0, "900", "99.99", "40.00", "3.72", "6"},
                      // 247.11 acres, not 247.10538: the shown rounding carries into the waterway.
                      Example{"1", 2, "900", "247.11", "73.100", "6.79", "11"},
                      // 0.71 m2 gives 11 pipes of 300; the unrounded 0.706 would give 10.
                      Example{"19", 0, "300", "19", "7.60", "0.71", "11"},
                      // Acres are copied as typed and read by their leading number.
                      Example{"50 acres", 0, "900", "50 acres", "20.00", "1.86", "3"}));

TEST(PipeCount, IsOneMoreThanTheWholePartEvenWhenExact) {
    EXPECT_EQ(pipeCount(2 * pipeArea(900), 900), 3.0);
    EXPECT_EQ(pipeCount(1.9 * pipeArea(900), 900), 2.0);
    EXPECT_EQ(pipeCount(0.0, 900), 1.0);
    EXPECT_NEAR(pipeArea(900), 0.636172512, 1e-9);
}

TEST(PipeCount, RefusesADiameterOfZero) { EXPECT_THROW(pipeCount(1.86, 0), WaterwayProblem); }

TEST(CatchmentChanged, ClearingKeepsTheFiguresButRewritesTheCount) {
    WaterwayFields f = typed("50");
    f.txtNo = "7";
    f.txtCatchment = "";
    EXPECT_EQ(catchmentChanged(f), std::nullopt);
    EXPECT_EQ(f.lblCA, "50");
    EXPECT_EQ(f.lblWW[0], "20.00");
    EXPECT_EQ(f.lblWW[1], "1.86");
    EXPECT_EQ(f.txtNo, "3");
}

TEST(CatchmentChanged, TextReadingAsZeroKeepsTheAcresShown) {
    WaterwayFields f = typed("1", 1);
    f.txtCatchment = "acres";
    EXPECT_EQ(catchmentChanged(f), std::nullopt);
    EXPECT_EQ(f.lblCA, "640.00");
    EXPECT_EQ(f.txtNo, "24");
}

TEST(DiameterPicked, BeforeAnyCatchmentShowsZerosAndOnePipe) {
    WaterwayFields f;
    EXPECT_EQ(diameterPicked(f), std::nullopt);
    EXPECT_EQ(f.lblCA, "");
    EXPECT_EQ(f.lblWW[0], "0.00");
    EXPECT_EQ(f.lblWW[1], "0.00");
    EXPECT_EQ(f.txtNo, "1");
}

TEST(DiameterPicked, RecountsWithTheNewDiameter) {
    WaterwayFields f = typed("50");
    f.cboDia = "600";
    EXPECT_EQ(diameterPicked(f), std::nullopt);
    EXPECT_EQ(f.txtNo, "7");  // 1.86 / 0.283 = 6.6
}

TEST(UnitSelected, ConvertsTheCatchmentShown) {
    WaterwayFields f = typed("1");
    f.cboUnit = 1;
    EXPECT_EQ(unitSelected(f), std::nullopt);
    EXPECT_EQ(f.lblCA, "640.00");
    EXPECT_EQ(f.lblWW[0], "161.500");
    EXPECT_EQ(f.txtNo, "24");
}

TEST(UnitSelected, DoesNothingWhileTheCatchmentReadsAsZero) {
    WaterwayFields f = typed("50");
    f.txtCatchment = "";
    f.txtNo = "9";
    f.cboUnit = 2;
    const WaterwayFields before = f;
    EXPECT_EQ(unitSelected(f), std::nullopt);
    EXPECT_EQ(f, before);
}

// Entries the figures cannot use: a message, and the fields stay as they were.
struct BadEntry {
    const char* name;
    const char* catchment;
    int unit;
    const char* diameter;
    const char* messagePart;
    friend void PrintTo(const BadEntry& e, std::ostream* os) { *os << e.name; }
};

class RefusedEntry : public ::testing::TestWithParam<BadEntry> {};

TEST_P(RefusedEntry, LeavesTheFieldsAsTheyWere) {
    const BadEntry& e = GetParam();
    WaterwayFields f = typed("50");
    f.txtNo = "4";
    f.cboUnit = e.unit;
    f.cboDia = e.diameter;
    f.txtCatchment = e.catchment;
    const WaterwayFields before = f;
    const auto message = catchmentChanged(f);
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find(e.messagePart), std::string::npos) << *message;
    EXPECT_EQ(f, before);
}

INSTANTIATE_TEST_SUITE_P(
    Mends, RefusedEntry,
    ::testing::Values(BadEntry{"SqMilesNotANumber", "2x", 1, "900", "\"2x\" is not a number"},
                      BadEntry{"SqKmsNotANumber", "3 km", 2, "900", "\"3 km\" is not a number"},
                      BadEntry{"DiameterZero", "60", 0, "0", "diameter must not be 0"},
                      BadEntry{"DiameterLetters", "60", 0, "big", "diameter must not be 0"},
                      BadEntry{"TooLarge", "1e308", 1, "900", "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiameterPicked, ZeroDiameterIsRefused) {
    WaterwayFields f = typed("50");
    f.cboDia = "0";
    const WaterwayFields before = f;
    EXPECT_TRUE(diameterPicked(f).has_value());
    EXPECT_EQ(f, before);
}

}  // namespace
}  // namespace vantor::waterway
