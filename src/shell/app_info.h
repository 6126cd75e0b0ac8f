#pragma once
// The program's title and version, as the start screens and the about box show them.

#include <string>

#include "seams/message_sink.h"

namespace vantor::shell {

inline constexpr const char* kAppTitle = MessageSink::kAppTitle;
inline constexpr int kVersionMajor = 2012;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 2;

// "Version 2012.0.2"
inline std::string versionText() {
    return "Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

}  // namespace vantor::shell
