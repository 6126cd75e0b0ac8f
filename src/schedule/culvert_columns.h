#pragma once
// The columns of a culvert table: each holds the text its main-window control would hold.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/culvert_inputs.h"

namespace vantor::schedule {

enum class Column {
    id,
    pipeClass,  // "class"
    diameter,
    thickness,
    rows,
    width,
    gap,
    filling,
    slope,
    coping_width,
    coping_thickness,
    coping_at_rtl,
    side_margin,
    fill_above,
    fill_below,
    depth_left,
    depth_right,
    height_left,
    height_right,
    pcc_left,
    pcc_right,
};

inline constexpr std::size_t kColumnCount = 21;

// Every column in the order of the template.
const std::array<Column, kColumnCount>& allColumns();
std::string_view columnName(Column column);
std::optional<Column> columnNamed(std::string_view name);

// The text a column holds on the main window at start-up.
std::string startValue(Column column);

// A cell value the column cannot take, e.g. a class that is not NP2, NP3 or NP4.
struct CellProblem {
    std::string description;
};

// Sets the control behind `column` to `text`. The diameter and thickness go to the boxes of
// the class already chosen, so "class" is applied first. A line break or other control
// character (a tab aside) is a problem: a single-line box cannot hold one.
std::optional<CellProblem> applyCell(CulvertInputs& inputs, Column column, const std::string& text);

// The selected class as the table spells it.
std::string_view className(PipeClass pipeClass);

}  // namespace vantor::schedule
