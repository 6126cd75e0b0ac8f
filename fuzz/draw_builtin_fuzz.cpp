// Draw on arbitrary input texts into the built-in drawing application, then the drawing as a
// DXF file. The document takes only finite coordinates, so nothing it derives from them (the
// extents, the dimension layout) may write a number that is not finite into the file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "culvert_fields.h"
#include "drawing/builtin/builtin_cad.h"
#include "drawing/builtin/dxf_writer.h"
#include "drawing/draw_command.h"
#include "fuzz_check.h"
#include "recording_seams.h"

using namespace vantor;
using vantor::fuzzing::require;

namespace {

bool isNonFiniteNumber(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (!line.empty() && (line.front() == '-' || line.front() == '+')) line.remove_prefix(1);
    if (line.empty() || (line.front() != 'i' && line.front() != 'I' && line.front() != 'n' && line.front() != 'N'))
        return false;
    std::string lower(line);
    for (char& c : lower) c = static_cast<char>(c | 0x20);
    return lower == "inf" || lower == "infinity" || lower == "nan" || lower.starts_with("nan(");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantor::fuzzing::FieldLines lines(data, size);
    const CulvertInputs inputs = vantor::fuzzing::culvertInputs(lines);
    if (!vantor::fuzzing::fewRowsToDraw(inputs)) return 0;

    vantor::testing::TestContext tc;
    drawing::BuiltinConnector connector(VANTOR_SUPPORT_FOLDER);
    tc.context.cadConnector = &connector;
    DrawSession session;
    SelectedPipe pipe;
    require(draw(tc.context, session, inputs, pipe).connected, "the built-in application starts");
    require(connector.instances().size() == 1, "one instance is started");

    const std::string dxf = drawing::dxfText(*connector.instances().front()->document());
    // Group code and value lines alternate; only the values can carry a number.
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < dxf.size(); ++lineNumber) {
        const std::size_t end = std::min(dxf.find('\n', start), dxf.size());
        const std::string_view line(dxf.data() + start, end - start);
        if (lineNumber % 2 == 1) require(!isNonFiniteNumber(line), "the DXF file holds a number that is not finite", line);
        start = end + 1;
    }
    return 0;
}
