#include "drawing/builtin/drawing_document.h"

#include <algorithm>
#include <utility>

namespace vantor::drawing {

DrawingDocument::DrawingDocument(std::string name) : name_(std::move(name)) {}

std::size_t DrawingDocument::add(Entity entity) {
    entities_.push_back(std::move(entity));
    return entities_.size() - 1;
}

bool DrawingDocument::hasLinetype(const std::string& name) const {
    return std::any_of(linetypes_.begin(), linetypes_.end(),
                       [&](const LinetypeDefinition& l) { return sameLinetypeName(l.name, name); });
}

void DrawingDocument::addLinetype(LinetypeDefinition definition) { linetypes_.push_back(std::move(definition)); }

void DrawingDocument::requestUpdate(std::size_t index) {
    if (onUpdate) onUpdate(index);
}

void DrawingDocument::regenerate() {
    ++regenerations_;
    if (onRegenerate) onRegenerate();
}

}  // namespace vantor::drawing
