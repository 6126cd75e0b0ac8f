#pragma once
// A cell's text entered as a user types it: numeric text becomes a number, text starting with
// "=" a formula (its result is filled in later), empty text an empty cell, the rest stays text.

#include <optional>
#include <string>
#include <string_view>

#include "export/workbook.h"

namespace vantor {

// The value of a plain decimal number text ("7.500", "1.", "-0.25", "2E3"), blanks around it
// allowed; empty for anything else.
std::optional<double> numericText(std::string_view text);

Cell enterCell(std::string ref, std::string_view text);

}  // namespace vantor
