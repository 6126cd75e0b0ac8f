// Calculate on arbitrary input texts: it never crashes, fails only in its documented ways,
// writes the statement in its fixed order (a failure leaves exactly the later labels as they
// were), and every figure it writes has its pattern's shape.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "culvert_fields.h"
#include "design/calculate.h"
#include "design/conversions.h"
#include "fuzz_check.h"
#include "seams/fault.h"

using namespace vantor;
using vantor::fuzzing::hasShape;
using vantor::fuzzing::require;

namespace {

constexpr const char* kOld = "(old)";

// The labels in the order Calculate writes them.
constexpr std::array<std::string_view, 31> kWriteOrder{
    "lblN1", "lblL1", "lblW1", "lblH1", "lblQ1", "lblH4", "lblN4", "lblL4", "lblW4", "lblQ4", "lblS2",
    "lblQ7", "lblQ9", "lblN5", "lblL5", "lblW5", "lblH5", "lblQ5", "lblN2", "lblL2", "lblW2", "lblN3",
    "lblW3", "lblH2", "lblQ2", "lblL3", "lblH3", "lblQ3", "lblS1", "lblQ6", "lblQ8"};

const std::string& label(const QuantityStatement& q, std::string_view name) {
    for (const auto& f : QuantityStatement::fields())
        if (f.name == name) return q.*f.member;
    vantor::fuzzing::fail("no such label", name);
}

void checkFigures(const QuantityStatement& q) {
    for (const auto& f : QuantityStatement::fields()) {
        const std::string& text = q.*f.member;
        if (f.name == "lblS1" || f.name == "lblS2") {
            require(text.ends_with(" = ") && text.find(" X 3.1415 X ") != std::string::npos,
                    "a formula label reads as a product", text);
        } else if (f.name == "lblW1" || f.name == "lblH1") {
            require(text == "--", "line 1 has no width or height", text);
        } else if (f.name == "lblN1") {
            require(hasShape(text, 0), "the number of rows is a whole number", text);
        } else if (f.name == "lblN2" || f.name == "lblN3" || f.name == "lblN5") {
            require(text == "2", "two walls, footings and copings", text);
        } else if (f.name == "lblN4") {
            require(text == "1", "one filling block", text);
        } else {
            require(hasShape(text, 3), "a figure with three decimals", std::string(f.name) + " = " + text);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantor::fuzzing::FieldLines lines(data, size);
    const CulvertInputs original = vantor::fuzzing::culvertInputs(lines);

    CulvertInputs inputs = original;
    SelectedPipe pipe{123, 45};
    QuantityStatement q;
    for (const auto& f : QuantityStatement::fields()) q.*f.member = kOld;
    const auto failure = calculate(inputs, pipe, q);

    require(inputs.updNoRows == original.updNoRows || inputs.updNoRows == "1", "the rows box is only ever reset to 1",
            inputs.updNoRows);

    std::size_t written = 0;
    while (written < kWriteOrder.size() && label(q, kWriteOrder[written]) != kOld) ++written;
    for (std::size_t i = written; i < kWriteOrder.size(); ++i)
        require(label(q, kWriteOrder[i]) == kOld, "labels are written in order, a failure stops the rest",
                kWriteOrder[i]);

    if (failure) {
        require(failure->number == fault::kOverflow || failure->number == fault::kTypeMismatch,
                "Calculate fails only by a conversion or an overflow", failure->description);
        require(written < kWriteOrder.size(), "a failed Calculate leaves the last label as it was");
        if (written > 0) require(lenientReal(inputs.updNoRows) >= 1, "rows reset before the first figure");
    } else {
        require(written == kWriteOrder.size(), "a successful Calculate writes every label");
        require(lenientReal(inputs.updNoRows) >= 1, "at least one row after the reset", inputs.updNoRows);
        const auto selected = original.selectedClass();
        if (selected) {
            require(pipe.Dia == strictInteger(original.diameterText(*selected)) &&
                        pipe.tHk == strictInteger(original.thicknessText(*selected)),
                    "Dia and tHk come from the selected class's boxes");
        } else {
            require(pipe == SelectedPipe{123, 45}, "with no class selected Dia and tHk keep their values");
        }
        checkFigures(q);

        // A second run over its own output changes nothing.
        QuantityStatement again = q;
        CulvertInputs inputsAgain = inputs;
        SelectedPipe pipeAgain = pipe;
        require(!calculate(inputsAgain, pipeAgain, again) && again == q && pipeAgain == pipe,
                "Calculate is repeatable");
    }
    return 0;
}
