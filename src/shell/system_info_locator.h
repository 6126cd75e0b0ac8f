#pragma once
// Finds the system-information tool that the about box starts.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seams/settings.h"

namespace vantor::shell {

// Tools looked for on PATH when no path is configured.
inline const std::vector<std::string>& knownSystemInfoTools() {
    static const std::vector<std::string> tools{"hardinfo", "hardinfo2", "kinfocenter"};
    return tools;
}

// The configured SystemInfo/Path when it names an executable file; then, on Windows, the
// MSINFO registry entries; then the first known tool found in searchPath (PATH's form).
std::optional<std::filesystem::path> locateSystemInfoTool(const Settings& settings, std::string_view searchPath,
                                                          const std::vector<std::string>& tools = knownSystemInfoTools());

}  // namespace vantor::shell
