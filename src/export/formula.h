#pragma once
// Evaluates the formulas the export writes, so each carries its result as the cached value:
// products, sums and differences of numbers, cell references and PI(), with unary minus.
// Empty cells count as 0; text in arithmetic gives "#VALUE!"; anything else is "#NAME?".

#include <string_view>

#include "export/workbook.h"

namespace vantor {

// `formula` with or without its leading "=".
FormulaResult evaluateFormula(std::string_view formula, const Workbook& book);

// Fills in the cached result of every formula cell of `book`.
void evaluateFormulas(Workbook& book);

}  // namespace vantor
