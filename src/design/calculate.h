#pragma once
// Calculate: the quantity statement of one culvert.

#include <optional>

#include "design/culvert_inputs.h"
#include "design/quantity_statement.h"
#include "seams/fault.h"

namespace vantor {

// Selects the pipe, resets a rows value below 1 to "1" (in `inputs`), then writes the labels
// line by line, each later figure read back from the rounded text of earlier labels. On a
// failure the labels written so far keep their new text, the rest keep their old text, and
// the failure comes back for the window to show.
std::optional<Failure> calculate(CulvertInputs& inputs, SelectedPipe& pipe, QuantityStatement& statement);

}  // namespace vantor
