#pragma once
// The main window's design inputs from a fuzz input, one line per control in window order.
// The first line names the class options that are set ("3" for NP3, "24" for NP2 and NP4).

#include <cstddef>
#include <cstdint>

#include "design/conversions.h"
#include "design/culvert_inputs.h"
#include "field_lines.h"

namespace vantor::fuzzing {

inline CulvertInputs culvertInputs(FieldLines& lines) {
    CulvertInputs in;
    if (const auto options = lines.next()) {
        in.optNp2 = options->find('2') != std::string::npos;
        in.optNp3 = options->find('3') != std::string::npos;
        in.optNp4 = options->find('4') != std::string::npos;
    }
    lines.into(in.cboDia2);
    lines.into(in.txtThk2);
    lines.into(in.cboDia3);
    lines.into(in.txtThk3);
    lines.into(in.cboDia4);
    lines.into(in.txtThk4);
    lines.into(in.updNoRows);
    lines.into(in.txtWVNT);
    lines.into(in.txtGap);
    lines.into(in.cboFill);
    lines.into(in.cboFillIndex);
    lines.into(in.cboSlope);
    lines.into(in.txtWCop);
    lines.into(in.txtHCop);
    lines.into(in.chkCop);
    lines.into(in.txtSdM);
    lines.into(in.txtHMrmA);
    lines.into(in.txtHMrmB);
    lines.into(in.txtDBGL[0]);
    lines.into(in.txtDBGL[1]);
    lines.into(in.txtHAbvPipe[0]);
    lines.into(in.txtHAbvPipe[1]);
    lines.into(in.txtHPcc[0]);
    lines.into(in.txtHPcc[1]);
    lines.into(in.chkMirror);
    return in;
}

// Draw repeats the same steps for every row, so past a few dozen rows a run only takes longer
// (half a minute at the 16-bit limit under the sanitizers). The Draw targets stay below this;
// the row dimensions change at 25 rows, well inside.
inline bool fewRowsToDraw(const CulvertInputs& in) { return lenientReal(in.updNoRows) <= 64; }

}  // namespace vantor::fuzzing
