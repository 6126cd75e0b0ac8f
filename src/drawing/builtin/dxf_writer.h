#pragma once
// Writes a drawing as DXF (AC1015, units metres) through dxflib.

#include <filesystem>
#include <string>

#include "drawing/builtin/drawing_document.h"

namespace vantor::drawing {

// The DXF file's text.
std::string dxfText(const DrawingDocument& document);

// Writes to a temporary file beside `path` and renames it into place, so a failure leaves
// no half-written file. Throws vantor::Fault with a readable description on failure.
void writeDxf(const DrawingDocument& document, const std::filesystem::path& path);

}  // namespace vantor::drawing
