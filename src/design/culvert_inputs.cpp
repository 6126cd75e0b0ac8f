#include "design/culvert_inputs.h"

#include "design/conversions.h"
#include "design/int16_math.h"

namespace vantor {

std::optional<PipeClass> CulvertInputs::selectedClass() const {
    if (optNp2) return PipeClass::NP2;
    if (optNp3) return PipeClass::NP3;
    if (optNp4) return PipeClass::NP4;
    return std::nullopt;
}

const std::string& CulvertInputs::diameterText(PipeClass c) const {
    switch (c) {
        case PipeClass::NP2: return cboDia2;
        case PipeClass::NP3: return cboDia3;
        case PipeClass::NP4: break;
    }
    return cboDia4;
}

const std::string& CulvertInputs::thicknessText(PipeClass c) const {
    switch (c) {
        case PipeClass::NP2: return txtThk2;
        case PipeClass::NP3: return txtThk3;
        case PipeClass::NP4: break;
    }
    return txtThk4;
}

void selectPipe(const CulvertInputs& inputs, SelectedPipe& pipe) {
    const auto pipeClass = inputs.selectedClass();
    if (!pipeClass) return;
    pipe.Dia = strictInteger(inputs.diameterText(*pipeClass));
    pipe.tHk = strictInteger(inputs.thicknessText(*pipeClass));
}

std::int16_t outerDiameterMm(const SelectedPipe& pipe) { return add16(mul16(2, pipe.tHk), pipe.Dia); }

double outerRadius(const SelectedPipe& pipe) { return pipe.tHk / 1000.0 + pipe.Dia / 2000.0; }

}  // namespace vantor
