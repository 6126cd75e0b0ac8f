#pragma once
// One run of the Draw command: its locals (stations, vertex and point buffers, entity
// references) and its steps, split by view over several files.

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "design/culvert_inputs.h"
#include "drawing/cad/cad_application.h"
#include "drawing/cad/cad_faults.h"
#include "drawing/draw_command.h"
#include "drawing/step_runner.h"
#include "seams/app_context.h"

namespace vantor {

// A call on a reference that holds nothing fails as the automation client would.
template <class T>
T& obj(const std::shared_ptr<T>& p) {
    if (!p) throw cad::objectRequired();
    return *p;
}

class DrawRun {
public:
    DrawRun(AppContext& context, DrawSession& session, const CulvertInputs& inputs, SelectedPipe& pipe)
        : ctx_(context), session_(session), in_(inputs), pipe_(pipe) {}

    DrawOutcome execute();

private:
    // --- the sequence ---------------------------------------------------------------
    bool connect();
    void openDocument();
    void ensureLinetype(const std::string& name);
    void crossSectionStations();
    void crossSection();
    void endViewCircles();
    void endViewStations();
    void endViewOutlines();
    void planStations();
    void planOutlines();
    void bedLineAndHatching();
    void fixedDimensions();
    void pipeRowDimensions();
    void texts();
    void finishing();

    // --- helpers --------------------------------------------------------------------
    template <class Step>
    void step(Step&& s) {
        runner_.run(std::forward<Step>(s));
    }
    // Stores a value, then raises an overflow when it is infinite or not a number.
    void store(double& slot, double value) {
        slot = value;
        if (!std::isfinite(value)) runner_.remember(Fault::overflow().failure());
    }
    // The same for a formula that can fail on its own (16-bit sums, conversions).
    template <class Formula>
    void compute(double& slot, Formula&& formula) {
        step([&] { store(slot, formula()); });
    }
    double lenient(const std::string& text) const;
    double D() const;  // the selected diameter box, lenient
    double T() const;  // the selected thickness box, lenient
    double OD() const;   // Dia + 2 tHk in 16-bit arithmetic, mm
    double ID2() const;  // Dia + tHk in 16-bit arithmetic, mm

    void line(double x1, double y1, double x2, double y2);  // LinePts, then one add
    void box(const std::array<double, 10>& vertices);      // BoxPts, then one add
    void wall(const std::array<double, 10>& vertices);     // WallPts, then one add
    void aligned(double x1, double y1, double x2, double y2, double xt, double yt, std::int16_t precision);
    void addAligned(std::int16_t precision);
    void setPrecision(std::int16_t precision);  // on the current dimension
    void text(const std::string& content, double height);
    void updateLine();

    cad::ModelSpace& ms() const;

    // Stations as plain names for the formulas.
    double Lx(int k) const { return s_.X0 - s_.XL[k]; }
    double Rx(int k) const { return s_.X0 + s_.XR[k]; }
    double Ly(int k) const { return s_.Y0 + s_.YL[k]; }
    double Ry(int k) const { return s_.Y0 + s_.YR[k]; }

    AppContext& ctx_;
    DrawSession& session_;
    const CulvertInputs& in_;
    SelectedPipe& pipe_;
    StepRunner runner_;

    Stations s_;
    std::array<double, 4> LinePts{};
    std::array<double, 10> BoxPts{};
    std::array<double, 10> WallPts{};
    cad::Point3 CenPt{};
    cad::Point3 DimPt1{}, DimPt2{}, DimTextPt{};
    cad::Point3 ChordPt{}, FarChordPt{};
    cad::LeaderPoints LeaderPts{};

    // Entity references: each add of a kind overwrites its own; lines and dimensions share one.
    std::shared_ptr<cad::Polyline> boxRef_;
    std::shared_ptr<cad::Polyline> wallRef_;
    std::shared_ptr<cad::Entity> lineRef_;
    std::shared_ptr<cad::Circle> circleRef_;
    std::shared_ptr<cad::Text> textRef_;
    std::shared_ptr<cad::Leader> leaderRef_;
    std::shared_ptr<cad::TextStyle> textStyle_;
};

}  // namespace vantor
