#include "export/formula.h"

#include <gtest/gtest.h>

#include <numbers>

#include "export/cell_entry.h"

namespace vantor {
namespace {

// A small sheet: numbers, a text, an empty cell and a formula that others refer to.
Workbook sheet() {
    Workbook book;
    for (const auto& [ref, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"C5", "2"}, {"D5", "7.500"}, {"E5", "--"}, {"F5", ""}, {"E8", "0.783"}, {"G8", "=C5*D5"}})
        book.cells.push_back(enterCell(ref, text));
    return book;
}

struct FormulaCase {
    const char* formula;
    double number;
    const char* error;  // nullptr: a number
};

class Formula : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(Formula, EvaluatesAsTheSpreadsheetDoes) {
    const FormulaCase& c = GetParam();
    const FormulaResult result = evaluateFormula(c.formula, sheet());
    if (c.error) {
        EXPECT_EQ(result.error, std::optional<std::string>(c.error)) << c.formula;
    } else {
        EXPECT_EQ(result.error, std::nullopt) << c.formula;
        EXPECT_DOUBLE_EQ(result.number, c.number) << c.formula;
    }
}

constexpr double kPi = std::numbers::pi;

INSTANTIATE_TEST_SUITE_P(
    Cases, Formula,
    ::testing::Values(FormulaCase{"=C5*D5", 15.0, nullptr}, FormulaCase{"C5*D5", 15.0, nullptr},
                      FormulaCase{"=c5*d5", 15.0, nullptr},
                      // an empty cell and a cell never entered both count as 0
                      FormulaCase{"=C5*F5", 0.0, nullptr}, FormulaCase{"=C5*Z99", 0.0, nullptr},
                      FormulaCase{"=C5*2*PI()*E8*0.55*0.55", 2 * 2 * kPi * 0.783 * 0.55 * 0.55, nullptr},
                      FormulaCase{"=C5*2*pi()*E8*-0.5*-0.5", 2 * 2 * kPi * 0.783 * 0.25, nullptr},
                      FormulaCase{"=G8-C5", 13.0, nullptr}, FormulaCase{"=G8-G10", 15.0, nullptr},
                      FormulaCase{"=1+2*3-4", 3.0, nullptr}, FormulaCase{"=-C5", -2.0, nullptr},
                      FormulaCase{"=C5*E5", 0, "#VALUE!"}, FormulaCase{"=E5-G8", 0, "#VALUE!"},
                      FormulaCase{"=C5*", 0, "#NAME?"}, FormulaCase{"=FOO()", 0, "#NAME?"},
                      FormulaCase{"=PI(", 0, "#NAME?"}, FormulaCase{"=C5 D5", 0, "#NAME?"},
                      FormulaCase{"=1E308*10", 0, "#NUM!"}));

TEST(FormulaCycle, EndsInAnError) {
    Workbook book;
    book.cells.push_back(enterCell("A1", "=A2*1"));
    book.cells.push_back(enterCell("A2", "=A1*1"));
    EXPECT_EQ(evaluateFormula("=A1", book).error, std::optional<std::string>("#REF!"));
}

TEST(FormulaCache, EveryFormulaCellGetsItsResult) {
    Workbook book = sheet();
    book.cells.push_back(enterCell("G9", "=G8*2"));
    evaluateFormulas(book);
    EXPECT_DOUBLE_EQ(book.find("G8")->cached.number, 15.0);
    EXPECT_DOUBLE_EQ(book.find("G9")->cached.number, 30.0);
    EXPECT_EQ(book.find("C5")->cached, FormulaResult{});
}

}  // namespace
}  // namespace vantor
