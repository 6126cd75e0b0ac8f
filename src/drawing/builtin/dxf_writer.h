#pragma once
// Writes a drawing as DXF (AC1015, units metres) through dxflib.

#include <filesystem>

#include "drawing/builtin/drawing_document.h"

namespace vantor::drawing {

// Writes to a temporary file beside `path` and renames it into place, so a failure leaves
// no half-written file. Throws vantor::Fault with a readable description on failure.
void writeDxf(const DrawingDocument& document, const std::filesystem::path& path);

}  // namespace vantor::drawing
