#pragma once
// Reaches a CAD application by ProgID, as the system's object lookup and activation do.

#include <memory>
#include <string>

#include "drawing/cad/cad_application.h"

namespace vantor::cad {

class Connector {
public:
    virtual ~Connector() = default;
    // The running instance registered under the ProgID; throws Fault (non-zero number) when
    // none runs or the ProgID is unknown.
    virtual std::shared_ptr<Application> attach(const std::string& progId) = 0;
    // A new instance of the class the ProgID names; throws Fault when it cannot be started.
    virtual std::shared_ptr<Application> start(const std::string& progId) = 0;
};

}  // namespace vantor::cad
