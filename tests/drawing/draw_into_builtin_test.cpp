// Draw into the built-in drawing document, no window: the two layers fit, and the start
// values draw without a single failing step.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <variant>
#include <vector>

#include "drawing/builtin/builtin_cad.h"
#include "drawing/draw_command.h"
#include "recording_seams.h"

namespace vantor::testing {
namespace {

using ::testing::IsEmpty;

class DrawIntoBuiltin : public ::testing::Test {
protected:
    DrawIntoBuiltin() : connector(VANTOR_SUPPORT_DIR) {
        connector.adopt(document);
        tc.context.cadConnector = &connector;
    }

    // Entities of each kind, in the order of the variant's alternatives.
    std::array<int, 6> kinds() const {
        std::array<int, 6> n{};
        for (const auto& e : document->entities()) ++n[e.index()];
        return n;
    }

    TestContext tc;
    drawing::BuiltinConnector connector;
    std::shared_ptr<drawing::DrawingDocument> document = std::make_shared<drawing::DrawingDocument>();
    DrawSession session;
    CulvertInputs inputs;
    SelectedPipe pipe;
};

TEST_F(DrawIntoBuiltin, StartValuesDrawEverythingWithoutAMessage) {
    ASSERT_TRUE(draw(tc.context, session, inputs, pipe).connected);
    EXPECT_THAT(tc.messages.shown, IsEmpty());
    // polylines, circles, aligned, diametric, texts, leaders
    EXPECT_EQ(kinds(), (std::array<int, 6>{57, 2, 26, 1, 9, 1}));
    EXPECT_TRUE(document->hasLinetype("DASHED"));
    EXPECT_TRUE(document->hasLinetype("CENTER"));
    EXPECT_EQ(document->regenerations(), 1);
}

TEST_F(DrawIntoBuiltin, PrecisionsAndRotationsReachTheEntities) {
    draw(tc.context, session, inputs, pipe);
    const auto& entities = document->entities();
    std::vector<int> precisions;
    std::vector<double> rotations;
    for (const auto& e : entities) {
        if (const auto* d = std::get_if<drawing::AlignedDimensionEntity>(&e)) precisions.push_back(d->precision);
        if (const auto* d = std::get_if<drawing::DiametricDimensionEntity>(&e)) precisions.push_back(d->precision);
        if (const auto* t = std::get_if<drawing::TextEntity>(&e)) rotations.push_back(t->rotation);
    }
    EXPECT_EQ(precisions, (std::vector<int>{2, 2, 2, 2, 3, 3, 2, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
                                            3, 3, 3}));
    ASSERT_EQ(rotations.size(), 9u);
    EXPECT_DOUBLE_EQ(rotations[7], 1.2490457723982544);
    EXPECT_DOUBLE_EQ(rotations[8], -0.5880026035475675);
}

TEST_F(DrawIntoBuiltin, DrawingTwiceDoublesTheDrawingWithoutLoadingAgain) {
    draw(tc.context, session, inputs, pipe);
    const auto once = document->entities().size();
    const auto linetypes = document->linetypes().size();
    draw(tc.context, session, inputs, pipe);
    EXPECT_EQ(document->entities().size(), 2 * once);
    EXPECT_EQ(document->linetypes().size(), linetypes);
    EXPECT_THAT(tc.messages.shown, IsEmpty());
}

}  // namespace
}  // namespace vantor::testing
