// The workbook content of the statement that Calculate leaves from arbitrary inputs (all of it,
// or part of it after a failure), then one arbitrary formula from the line after the inputs,
// evaluated over that workbook. Every label cell holds its label's value, each product formula
// caches the product of its cells, and no formula result is a number that is not finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "culvert_fields.h"
#include "design/calculate.h"
#include "design/conversions.h"
#include "export/cell_entry.h"
#include "export/formula.h"
#include "export/statement_workbook.h"
#include "fuzz_check.h"

using namespace vantor;
using vantor::fuzzing::require;

namespace {

void checkResult(const FormulaResult& r, std::string_view what) {
    if (r.error)
        require(*r.error == "#VALUE!" || *r.error == "#NAME?" || *r.error == "#NUM!" || *r.error == "#REF!",
                "a formula error is one the spreadsheet knows", what);
    else
        require(std::isfinite(r.number), "a formula result is finite", what);
}

const Cell& cell(const Workbook& book, std::string_view ref) {
    const Cell* c = book.find(ref);
    require(c != nullptr, "the cell is entered", ref);
    return *c;
}

void checkLabelCell(const Workbook& book, std::string_view ref, const std::string& label) {
    const Cell& c = cell(book, ref);
    if (label.empty()) {
        require(c.kind == CellKind::Empty, "an empty label gives an empty cell", ref);
    } else if (c.kind == CellKind::Number) {
        require(c.number == lenientReal(label), "a number cell holds its label's value", label);
    } else {
        require(c.kind == CellKind::Text && c.text == label && !numericText(label),
                "a label that is no number stays text", label);
    }
}

// The product of the cells, left to right, as the spreadsheet works it out.
void checkProduct(const Workbook& book, std::string_view formulaRef, std::initializer_list<std::string_view> refs) {
    double product = 1.0;
    bool first = true;
    for (const std::string_view ref : refs) {
        const Cell& c = cell(book, ref);
        if (c.kind == CellKind::Text || c.kind == CellKind::Formula) return;  // error or nested: not a plain product
        const double v = c.kind == CellKind::Number ? c.number : 0.0;
        product = first ? v : product * v;
        first = false;
    }
    const FormulaResult& r = cell(book, formulaRef).cached;
    if (!std::isfinite(product)) {
        require(r.error == "#NUM!", "a product beyond a double is #NUM!", formulaRef);
        return;
    }
    require(!r.error && r.number == product, "a product formula caches the product of its cells", formulaRef);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantor::fuzzing::FieldLines lines(data, size);
    CulvertInputs inputs = vantor::fuzzing::culvertInputs(lines);
    SelectedPipe pipe;
    QuantityStatement q;
    calculate(inputs, pipe, q);

    const Workbook book = statementWorkbook(q, inputs.cboFillIndex, pipe);
    const bool hasRadius = radiusText(pipe).has_value();
    require((book.find("G10") != nullptr) == hasRadius && (book.find("G15") != nullptr) == hasRadius,
            "the deductions are entered exactly when the radius can be written");

    const struct {
        const char* ref;
        const std::string* label;
    } labelCells[] = {{"C5", &q.lblN1},  {"C6", &q.lblN5},  {"C7", &q.lblN2},  {"C8", &q.lblN3},
                      {"C10", &q.lblS1}, {"C13", &q.lblN4}, {"C15", &q.lblS2}, {"D5", &q.lblL1},
                      {"D6", &q.lblL5},  {"D7", &q.lblL2},  {"D8", &q.lblL3},  {"D13", &q.lblL4},
                      {"E5", &q.lblW1},  {"E6", &q.lblW5},  {"E7", &q.lblW2},  {"E8", &q.lblW3},
                      {"E13", &q.lblW4}, {"F5", &q.lblH1},  {"F6", &q.lblH5},  {"F7", &q.lblH2},
                      {"F8", &q.lblH3},  {"F13", &q.lblH4}};
    for (const auto& lc : labelCells) checkLabelCell(book, lc.ref, *lc.label);

    for (const Cell& c : book.cells)
        if (c.kind == CellKind::Formula) checkResult(c.cached, c.ref);
    checkProduct(book, "G5", {"C5", "D5"});
    checkProduct(book, "G6", {"C6", "D6", "E6", "F6"});
    checkProduct(book, "G7", {"C7", "D7", "E7", "F7"});
    checkProduct(book, "G8", {"C8", "D8", "E8", "F8"});
    checkProduct(book, "G13", {"C13", "D13", "E13", "F13"});

    if (const auto formula = lines.next()) checkResult(evaluateFormula(*formula, book), *formula);
    return 0;
}
