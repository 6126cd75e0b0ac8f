#pragma once
// The seams of the program, built once in main() and handed down.

#include "seams/clock.h"
#include "seams/file_dialogs.h"
#include "seams/launcher.h"
#include "seams/message_sink.h"
#include "seams/program_end.h"
#include "seams/settings.h"

namespace vantor {
namespace cad { class Connector; }

struct AppContext {
    Settings settings;
    MessageSink* messages = nullptr;
    Launcher* launcher = nullptr;
    Clock* clock = nullptr;
    FileDialogs* fileDialogs = nullptr;
    ProgramEnd* programEnd = nullptr;
    cad::Connector* cadConnector = nullptr;
};

}  // namespace vantor
