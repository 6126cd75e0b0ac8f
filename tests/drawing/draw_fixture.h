#pragma once
// A Draw into the recording backend, with the main window's start values.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/culvert_inputs.h"
#include "drawing/cad/recording_cad.h"
#include "drawing/draw_command.h"
#include "recording_seams.h"

namespace vantor::testing {

class DrawFixture : public ::testing::Test {
protected:
    DrawFixture() {
        cad.running = {"AutoCAD.Application"};
        tc.context.cadConnector = &cad.connector();
    }

    DrawOutcome runDraw() { return draw(tc.context, session, inputs, pipe); }

    // The successful adds of one member, in call order.
    std::vector<cad::RecordedCall> added(const std::string& member) const {
        std::vector<cad::RecordedCall> out;
        for (const auto& c : cad.calls)
            if (c.member == member && !c.failed) out.push_back(c);
        return out;
    }
    std::vector<std::vector<double>> polylines() const {
        std::vector<std::vector<double>> out;
        for (const auto& c : added("AddLightweightPolyline")) out.push_back(c.numbers);
        return out;
    }
    std::vector<std::vector<double>> dimensions() const {
        std::vector<std::vector<double>> out;
        for (const auto& c : added("AddDimAligned")) out.push_back(c.numbers);
        return out;
    }

    TestContext tc;
    cad::RecordingCad cad;
    DrawSession session;
    CulvertInputs inputs;
    SelectedPipe pipe;
};

// Compares coordinates as the tables give them, rounded to four decimals.
inline ::testing::AssertionResult near4(const std::vector<double>& actual, const std::vector<double>& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " numbers, expected " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (!(std::abs(actual[i] - expected[i]) <= 0.00006))
            return ::testing::AssertionFailure()
                   << "number " << i << " is " << actual[i] << ", expected " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

// x, y pairs of a polyline's vertices.
inline std::vector<double> xy(std::initializer_list<std::pair<double, double>> vertices) {
    std::vector<double> out;
    for (const auto& [x, y] : vertices) {
        out.push_back(x);
        out.push_back(y);
    }
    return out;
}

}  // namespace vantor::testing
