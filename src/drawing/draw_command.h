#pragma once
// The Draw command: attaches to or starts the CAD application and draws the culvert's cross
// section, end view and plan, with dimensions, titles and a border, into its model space.

#include <memory>

#include "design/culvert_inputs.h"
#include "drawing/cad/cad_application.h"
#include "drawing/stations.h"
#include "seams/app_context.h"

namespace vantor {

// The main window's references to the CAD application, its active document and that
// document's model space. Each Draw replaces them; a read that fails keeps the old one.
struct DrawSession {
    std::shared_ptr<cad::Application> AcadApp;
    std::shared_ptr<cad::Document> AcadDoc;
    std::shared_ptr<cad::ModelSpace> MoSpace;
};

struct DrawOutcome {
    bool connected = false;  // false: no ProgID answered, nothing was drawn
    Stations stations;       // as the command left them
};

// Runs the whole command against context.cadConnector; messages go to context.messages.
// Sets pipe.Dia and pipe.tHk from the selected class's boxes (kept when they do not convert).
DrawOutcome draw(AppContext& context, DrawSession& session, const CulvertInputs& inputs, SelectedPipe& pipe);

// Degrees to radians with the constant written to 15 significant digits.
double DegToRad(double degrees);

}  // namespace vantor
