// The waterway calculator's figures over a session of arbitrary events. Each line is one event:
// "c" + text types a catchment, "u" + digit picks a unit, "d" + text picks a diameter, "r" works
// out the report. An event either succeeds or leaves every field as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "field_lines.h"
#include "fuzz_check.h"
#include "waterway/waterway_fields.h"
#include "waterway/waterway_report.h"

using namespace vantor::waterway;
using vantor::fuzzing::hasShape;
using vantor::fuzzing::require;

namespace {

template <class Event>
void apply(WaterwayFields& fields, Event event, std::string_view line) {
    const WaterwayFields before = fields;
    const auto message = event(fields);
    if (message) {
        require(fields == before, "a failed event changes no field", line);
        require(!message->empty(), "a failure has a message", line);
        return;
    }
    if (fields.txtNo != before.txtNo || fields.lblWW != before.lblWW) {
        require(hasShape(fields.lblWW[0], 2) || hasShape(fields.lblWW[0], 3), "square feet in its pattern",
                fields.lblWW[0]);
        require(hasShape(fields.lblWW[1], 2), "square metres with two decimals", fields.lblWW[1]);
        require(hasShape(fields.txtNo, 0), "a whole number of pipes", fields.txtNo);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantor::fuzzing::FieldLines lines(data, size);
    WaterwayFields fields;
    for (auto line = lines.next(); line; line = lines.next()) {
        if (line->empty()) continue;
        const std::string argument = line->substr(1);
        switch ((*line)[0]) {
        case 'c':
            fields.txtCatchment = argument;
            apply(fields, catchmentChanged, *line);
            break;
        case 'u':
            // A drop-down list: only its three positions can be picked.
            fields.cboUnit = argument.empty() ? 0 : static_cast<unsigned char>(argument[0]) % 3;
            apply(fields, unitSelected, *line);
            break;
        case 'd':
            fields.cboDia = argument;
            apply(fields, diameterPicked, *line);
            break;
        case 'r':
            try {
                const auto report = reportLines(fields);
                require(!report.empty(), "a report has lines", *line);
            } catch (const WaterwayProblem& p) {
                require(p.what()[0] != '\0', "a report problem has a message", *line);
            }
            break;
        default:
            break;
        }
    }
    return 0;
}
