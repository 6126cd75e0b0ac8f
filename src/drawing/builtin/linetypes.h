#pragma once
// Linetype definitions and the linetype files (*.lin) they are loaded from.

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace vantor::drawing {

struct LinetypeDefinition {
    std::string name;
    std::string description;
    // Dash lengths in drawing units: positive draws, negative is a gap, 0 a dot.
    std::vector<double> pattern;

    double patternLength() const;
};

// The linetypes every new drawing holds.
std::vector<LinetypeDefinition> standardLinetypes();

bool sameLinetypeName(const std::string& a, const std::string& b);

// The definition of `name` (ignoring case) in a linetype file's text, if it has one.
std::optional<LinetypeDefinition> findLinetype(std::istream& file, const std::string& name);

}  // namespace vantor::drawing
