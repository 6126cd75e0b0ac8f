#pragma once
// The waterway report: the working of the calculator as plain text, opened in a text editor.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "waterway/waterway_fields.h"

namespace vantor {
class Launcher;
}

namespace vantor::waterway {

// The pipe-count figure of the report, unrounded: the square-metre waterway over the area
// of a pipe of the diameter box's size. Both texts are read strictly; throws WaterwayProblem.
double reportPipeCount(const WaterwayFields& fields);

// The report's lines, without line ends. Throws WaterwayProblem when a figure cannot be
// worked out, before anything is written.
std::vector<std::string> reportLines(const WaterwayFields& fields);

// The lines joined, each ended by CR LF (UTF-8).
std::string reportText(const WaterwayFields& fields);

// Writes the text in the system's single-byte code page (UTF-8 where there is none) to a
// temporary file beside `path` and renames it into place, so a failed write leaves any
// earlier report whole. Returns the reason on failure.
std::optional<std::string> writeReportFile(const std::filesystem::path& path, std::string_view utf8Text);

// The Export command: works out the report, writes it and opens it in the text editor
// without waiting. Returns the message to show when any of it fails.
std::optional<std::string> exportReport(const WaterwayFields& fields, const std::filesystem::path& path,
                                        Launcher& launcher);

}  // namespace vantor::waterway
