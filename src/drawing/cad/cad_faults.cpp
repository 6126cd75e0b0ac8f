#include "drawing/cad/cad_faults.h"

namespace vantor::cad {

namespace {
constexpr int kNotSupported = 438;
}

Fault objectRequired() { return {fault::kObjectRequired, "Object required"}; }

Fault cannotCreateObject(const std::string& progId) {
    return {fault::kCannotCreateObject, "ActiveX component can't create object: " + progId};
}

Fault notSupported(const std::string& member) {
    return {kNotSupported, "Object doesn't support this property or method: " + member};
}

Fault automationError(const std::string& member, const std::string& reason) {
    return {fault::kAutomationError, "Automation error in " + member + ": " + reason};
}

}  // namespace vantor::cad
