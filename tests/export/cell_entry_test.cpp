#include "export/cell_entry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor {
namespace {

struct EntryCase {
    const char* text;
    CellKind kind;
    double number;  // Number only
};

class CellEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CellEntry, TakesTheTextAsTyped) {
    const EntryCase& c = GetParam();
    const Cell cell = enterCell("C5", c.text);
    EXPECT_EQ(cell.ref, "C5");
    ASSERT_EQ(cell.kind, c.kind);
    if (c.kind == CellKind::Number)
        EXPECT_DOUBLE_EQ(cell.number, c.number);
    else if (c.kind == CellKind::Empty)
        EXPECT_EQ(cell.text, "");
    else
        EXPECT_EQ(cell.text, c.text);  // formulas and texts pass unchanged
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CellEntry,
    ::testing::Values(EntryCase{"7.500", CellKind::Number, 7.5}, EntryCase{"2", CellKind::Number, 2.0},
                      EntryCase{"1.", CellKind::Number, 1.0}, EntryCase{".5", CellKind::Number, 0.5},
                      EntryCase{"-0.123", CellKind::Number, -0.123}, EntryCase{"+4", CellKind::Number, 4.0},
                      EntryCase{" 15.848 ", CellKind::Number, 15.848}, EntryCase{"2E3", CellKind::Number, 2000.0},
                      EntryCase{"--", CellKind::Text, 0}, EntryCase{"-", CellKind::Text, 0},
                      EntryCase{".", CellKind::Text, 0}, EntryCase{"1.2.3", CellKind::Text, 0},
                      EntryCase{"7.50m", CellKind::Text, 0}, EntryCase{"2E", CellKind::Text, 0},
                      EntryCase{"1e999", CellKind::Text, 0}, EntryCase{"R.Mt.", CellKind::Text, 0},
                      EntryCase{"( No X Len X pi X r X r) ", CellKind::Text, 0},
                      EntryCase{"2. X 0.783 X 3.1415 X 0.550 X 0.550 = ", CellKind::Text, 0},
                      EntryCase{"=C5*D5", CellKind::Formula, 0}, EntryCase{"", CellKind::Empty, 0}));

TEST(CellEntryZero, NegativeZeroIsPlainZero) {
    const Cell cell = enterCell("D5", "-0.000");
    ASSERT_EQ(cell.kind, CellKind::Number);
    EXPECT_FALSE(std::signbit(cell.number));
}

}  // namespace
}  // namespace vantor
