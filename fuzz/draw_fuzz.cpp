// Draw on arbitrary input texts into the recording backend: it never crashes or throws, it
// reports at most one failure, it takes Dia and tHk from the selected class's boxes when they
// convert, and two runs over the same inputs make the same calls.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "culvert_fields.h"
#include "design/conversions.h"
#include "drawing/cad/recording_cad.h"
#include "drawing/draw_command.h"
#include "fuzz_check.h"
#include "recording_seams.h"
#include "seams/fault.h"

using namespace vantor;
using vantor::fuzzing::require;

namespace {

constexpr SelectedPipe kEarlierPipe{600, 70};

struct Run {
    std::vector<cad::RecordedCall> calls;
    std::size_t messages = 0;
    SelectedPipe pipe;
    bool connected = false;
};

Run drawOnce(const CulvertInputs& inputs) {
    vantor::testing::TestContext tc;
    cad::RecordingCad cad;
    cad.running = {"AutoCAD.Application"};
    tc.context.cadConnector = &cad.connector();
    DrawSession session;
    Run run;
    run.pipe = kEarlierPipe;
    run.connected = draw(tc.context, session, inputs, run.pipe).connected;
    run.calls = std::move(cad.calls);
    run.messages = tc.messages.shown.size();
    return run;
}

// Bit for bit, so that a NaN argument compares equal to itself.
bool sameNumbers(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool sameCalls(const std::vector<cad::RecordedCall>& a, const std::vector<cad::RecordedCall>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].object != b[i].object || a[i].member != b[i].member || a[i].texts != b[i].texts ||
            a[i].failed != b[i].failed || !sameNumbers(a[i].numbers, b[i].numbers))
            return false;
    }
    return true;
}

std::optional<std::int16_t> strictOrNothing(const std::string& text) {
    try {
        return strictInteger(text);
    } catch (const Fault&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantor::fuzzing::FieldLines lines(data, size);
    const CulvertInputs inputs = vantor::fuzzing::culvertInputs(lines);
    if (!vantor::fuzzing::fewRowsToDraw(inputs)) return 0;

    const Run first = drawOnce(inputs);
    require(first.connected, "a running CAD application is found");
    require(first.messages <= 1, "Draw reports its failures at most once");
    require(!first.calls.empty() && first.calls.front().member == "attach", "Draw starts by attaching");

    if (const auto selected = inputs.selectedClass()) {
        const auto dia = strictOrNothing(inputs.diameterText(*selected));
        const auto thk = strictOrNothing(inputs.thicknessText(*selected));
        if (dia && thk)
            require(first.pipe == SelectedPipe{*dia, *thk}, "Dia and tHk come from the selected class's boxes");
        if (!dia) require(first.pipe == kEarlierPipe, "a diameter that does not convert keeps Dia and tHk");
    } else {
        require(first.pipe == kEarlierPipe, "with no class selected Dia and tHk keep their values");
    }

    const Run second = drawOnce(inputs);
    require(second.messages == first.messages && second.pipe == first.pipe && sameCalls(first.calls, second.calls),
            "two Draws of the same inputs make the same calls");
    return 0;
}
