#pragma once
// The workbook of one quantity statement: the item figures as the main window shows them, and
// every quantity as a live formula over them, with its result cached.

#include <optional>
#include <string>

#include "design/culvert_inputs.h"
#include "design/quantity_statement.h"
#include "export/workbook.h"

namespace vantor {

inline constexpr const char* kWorkbookTitle = "OrvaneVantor form Orvane....., Ravensted. Ph(0100)5550123";
inline constexpr const char* kWorkbookSheet = "Sheet1";

// The outer pipe radius in metres, (Dia + 2 x tHk) / 2000 with the sum in 16-bit arithmetic,
// written in its shortest decimal form ("0.72"); empty when the sum overflows.
std::optional<std::string> radiusText(SelectedPipe pipe);

// `fillIndex` is cboFill's list position: 0 "Sp. Murum", anything else concrete.
// An overflowing radius leaves G10 and G15 out; every other listed cell is entered.
Workbook statementWorkbook(const QuantityStatement& statement, int fillIndex, SelectedPipe pipe);

}  // namespace vantor
