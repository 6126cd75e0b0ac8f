#pragma once

namespace vantor {

// "End the program at once": every window closes and the event loop stops.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void endProgram() = 0;
};

}  // namespace vantor
