#include "shell/system_info_locator.h"

#include <unistd.h>

#include <algorithm>

#ifdef _WIN32
#include <QSettings>
#include <QString>
#endif

namespace vantor::shell {
namespace {

namespace fs = std::filesystem;

bool isExecutableFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

#ifdef _WIN32
std::optional<fs::path> fromRegistry() {
    const auto value = [](const char* key, const char* name) -> std::optional<std::string> {
        const QSettings reg(QString("HKEY_LOCAL_MACHINE\\") + key, QSettings::NativeFormat);
        const auto v = reg.value(name);
        if (!v.isValid()) return std::nullopt;
        return v.toString().toStdString();
    };
    if (auto path = value("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH")) return fs::path(*path);
    if (auto folder = value("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO")) {
        const fs::path tool = fs::path(*folder + "\\MSINFO32.EXE");
        std::error_code ec;
        if (fs::exists(tool, ec)) return tool;
    }
    return std::nullopt;
}
#endif

}  // namespace

std::optional<fs::path> locateSystemInfoTool(const Settings& settings, std::string_view searchPath,
                                             const std::vector<std::string>& tools) {
    if (!settings.systemInfoPath.empty() && isExecutableFile(settings.systemInfoPath))
        return fs::path(settings.systemInfoPath);
#ifdef _WIN32
    if (auto tool = fromRegistry()) return tool;
#endif
    for (const auto& name : tools) {
        std::size_t start = 0;
        while (start <= searchPath.size()) {
            const auto colon = std::min(searchPath.find(':', start), searchPath.size());
            const auto folder = searchPath.substr(start, colon - start);
            // An empty PATH entry stands for the current folder, which is not searched.
            if (!folder.empty() && isExecutableFile(fs::path(folder) / name)) return fs::path(folder) / name;
            start = colon + 1;
        }
    }
    return std::nullopt;
}

}  // namespace vantor::shell
