#pragma once
// One reading of the main window's design inputs, one field per control, named after it.
// Each field holds the text (or state) the control shows; commands convert them themselves.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "design/pipe_class_table.h"

namespace vantor {

struct CulvertInputs {
    // Pipes
    bool optNp2 = false;
    bool optNp3 = true;
    bool optNp4 = false;
    std::string cboDia2 = "900";
    std::string cboDia3 = "900";
    std::string cboDia4 = "900";
    std::string txtThk2 = "55";
    std::string txtThk3 = "100";  // the window's load fills this in from the table
    std::string txtThk4 = "100";

    // Culvert body
    std::string updNoRows = "1";
    std::string txtWVNT = "7.50";
    std::string txtGap = "0.30";
    std::string cboFill = "Concrete";
    int cboFillIndex = 1;  // list position: 0 "Sp. Murum", 1 "Concrete"
    std::string cboSlope = "3.0";
    std::string txtWCop = "0.40";
    std::string txtHCop = "0.15";
    int chkCop = 1;  // 1 checked, 0 unchecked
    std::string txtSdM = "0.15";
    std::string txtHMrmA = "0.30";
    std::string txtHMrmB = "0.15";

    // End conditions: index 0 "Left", index 1 "Right"
    std::array<std::string, 2> txtDBGL{"0.75", "2"};
    std::array<std::string, 2> txtHAbvPipe{"0.60", "1"};
    std::array<std::string, 2> txtHPcc{"0.30", "0.5"};
    int chkMirror = 0;

    // The selected class: the first option that is set (the options form one group);
    // empty when none is set.
    std::optional<PipeClass> selectedClass() const;
    const std::string& diameterText(PipeClass c) const;
    const std::string& thicknessText(PipeClass c) const;
};

// The selected pipe, shared by Calculate, Draw and Export; both 0 until the first selection.
struct SelectedPipe {
    std::int16_t Dia = 0;  // inner diameter, mm
    std::int16_t tHk = 0;  // wall thickness, mm
    friend bool operator==(const SelectedPipe&, const SelectedPipe&) = default;
};

// Sets Dia, then tHk, from the selected class's boxes by the strict integer conversion.
// A failure throws Fault; Dia stays set when only the thickness fails. With no class
// selected both keep their values.
void selectPipe(const CulvertInputs& inputs, SelectedPipe& pipe);

// 2 x tHk + Dia in 16-bit arithmetic (throws overflow).
std::int16_t outerDiameterMm(const SelectedPipe& pipe);
// tHk / 1000 + Dia / 2000, metres.
double outerRadius(const SelectedPipe& pipe);

}  // namespace vantor
