#pragma once
// The failures a CAD backend usually reports, so every backend words them alike.

#include <string>

#include "seams/fault.h"

namespace vantor::cad {

// A call on an object that is not there (no document, no model space yet).
Fault objectRequired();
// Attach or start found nothing under the ProgID.
Fault cannotCreateObject(const std::string& progId);
// The object has no such property or method (a reference that holds another kind of entity).
Fault notSupported(const std::string& member);
// The application refused a call; `member` names the operation.
Fault automationError(const std::string& member, const std::string& reason);

}  // namespace vantor::cad
