#include "schedule/culvert_columns.h"

#include <algorithm>
#include <cctype>

namespace vantor::schedule {

namespace {

struct ColumnInfo {
    Column column;
    std::string_view name;
};

constexpr std::array<ColumnInfo, kColumnCount> kColumns{{
    {Column::id, "id"},
    {Column::pipeClass, "class"},
    {Column::diameter, "diameter"},
    {Column::thickness, "thickness"},
    {Column::rows, "rows"},
    {Column::width, "width"},
    {Column::gap, "gap"},
    {Column::filling, "filling"},
    {Column::slope, "slope"},
    {Column::coping_width, "coping_width"},
    {Column::coping_thickness, "coping_thickness"},
    {Column::coping_at_rtl, "coping_at_rtl"},
    {Column::side_margin, "side_margin"},
    {Column::fill_above, "fill_above"},
    {Column::fill_below, "fill_below"},
    {Column::depth_left, "depth_left"},
    {Column::depth_right, "depth_right"},
    {Column::height_left, "height_left"},
    {Column::height_right, "height_right"},
    {Column::pcc_left, "pcc_left"},
    {Column::pcc_right, "pcc_right"},
}};

constexpr std::array<std::string_view, 2> kFillings{"Sp. Murum", "Concrete"};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The text box of a main-window field: the value lands as it is, unconverted.
std::string* textField(CulvertInputs& in, Column column) {
    switch (column) {
        case Column::rows: return &in.updNoRows;
        case Column::width: return &in.txtWVNT;
        case Column::gap: return &in.txtGap;
        case Column::slope: return &in.cboSlope;
        case Column::coping_width: return &in.txtWCop;
        case Column::coping_thickness: return &in.txtHCop;
        case Column::side_margin: return &in.txtSdM;
        case Column::fill_above: return &in.txtHMrmA;
        case Column::fill_below: return &in.txtHMrmB;
        case Column::depth_left: return &in.txtDBGL[0];
        case Column::depth_right: return &in.txtDBGL[1];
        case Column::height_left: return &in.txtHAbvPipe[0];
        case Column::height_right: return &in.txtHAbvPipe[1];
        case Column::pcc_left: return &in.txtHPcc[0];
        case Column::pcc_right: return &in.txtHPcc[1];
        default: return nullptr;
    }
}

std::string& selectedBox(CulvertInputs& in, bool diameter) {
    switch (in.selectedClass().value_or(PipeClass::NP3)) {
        case PipeClass::NP2: return diameter ? in.cboDia2 : in.txtThk2;
        case PipeClass::NP3: return diameter ? in.cboDia3 : in.txtThk3;
        case PipeClass::NP4: break;
    }
    return diameter ? in.cboDia4 : in.txtThk4;
}

}  // namespace

const std::array<Column, kColumnCount>& allColumns() {
    static const std::array<Column, kColumnCount> all = [] {
        std::array<Column, kColumnCount> columns{};
        for (std::size_t i = 0; i < kColumnCount; ++i) columns[i] = kColumns[i].column;
        return columns;
    }();
    return all;
}

std::string_view columnName(Column column) { return kColumns[static_cast<std::size_t>(column)].name; }

std::optional<Column> columnNamed(std::string_view name) {
    for (const ColumnInfo& info : kColumns)
        if (info.name == name) return info.column;
    return std::nullopt;
}

std::string startValue(Column column) {
    CulvertInputs start;
    switch (column) {
        case Column::id: return "C1";
        case Column::pipeClass: return std::string(className(start.selectedClass().value_or(PipeClass::NP3)));
        case Column::diameter: return start.cboDia3;
        case Column::thickness: return start.txtThk3;
        case Column::filling: return start.cboFill;
        case Column::coping_at_rtl: return std::to_string(start.chkCop);
        default: return *textField(start, column);
    }
}

std::string_view className(PipeClass pipeClass) {
    switch (pipeClass) {
        case PipeClass::NP2: return "NP2";
        case PipeClass::NP3: return "NP3";
        case PipeClass::NP4: break;
    }
    return "NP4";
}

std::optional<CellProblem> applyCell(CulvertInputs& in, Column column, const std::string& text) {
    // A quoted CSV field can hold a line break that no single-line box can; Draw writes some
    // of these texts into the drawing, where a line break would end a DXF value early.
    const bool control = std::ranges::any_of(text, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7F;
    });
    if (control && column != Column::id) return CellProblem{"the text holds a line break or control character"};
    if (std::string* field = textField(in, column)) {
        *field = text;
        return std::nullopt;
    }
    switch (column) {
        case Column::id: return std::nullopt;  // not a control: the caller keeps it
        case Column::pipeClass: {
            const std::string_view value = trimmed(text);
            for (const PipeClass c : {PipeClass::NP2, PipeClass::NP3, PipeClass::NP4}) {
                if (sameIgnoringCase(value, className(c))) {
                    in.optNp2 = c == PipeClass::NP2;
                    in.optNp3 = c == PipeClass::NP3;
                    in.optNp4 = c == PipeClass::NP4;
                    return std::nullopt;
                }
            }
            return CellProblem{"\"" + text + "\" is not a pipe class (NP2, NP3 or NP4)"};
        }
        case Column::diameter: selectedBox(in, true) = text; return std::nullopt;
        case Column::thickness: selectedBox(in, false) = text; return std::nullopt;
        case Column::filling: {
            const std::string_view value = trimmed(text);
            for (std::size_t i = 0; i < kFillings.size(); ++i) {
                if (sameIgnoringCase(value, kFillings[i])) {
                    in.cboFill = std::string(kFillings[i]);
                    in.cboFillIndex = static_cast<int>(i);
                    return std::nullopt;
                }
            }
            return CellProblem{"\"" + text + "\" is not a filling material (Sp. Murum or Concrete)"};
        }
        case Column::coping_at_rtl: {
            const std::string_view value = trimmed(text);
            if (value == "1" || value == "0") {
                in.chkCop = value == "1" ? 1 : 0;
                return std::nullopt;
            }
            return CellProblem{"\"" + text + "\" is not 1 or 0"};
        }
        default: return std::nullopt;
    }
}

}  // namespace vantor::schedule
