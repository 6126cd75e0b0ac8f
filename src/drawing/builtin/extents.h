#pragma once
// The part of model space a drawing covers.

#include <optional>

#include "drawing/builtin/drawing_document.h"

namespace vantor::drawing {

struct Bounds {
    Point2 min;
    Point2 max;
    double width() const { return max.x - min.x; }
    double height() const { return max.y - min.y; }
    Point2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

// Everything drawn, texts and dimension figures included (texts as the drawing font sets
// them); nothing for an empty drawing.
std::optional<Bounds> drawingBounds(const DrawingDocument& document);

}  // namespace vantor::drawing
