// Attaching to or starting the CAD application, the document, and the two linetypes.

#include "draw_fixture.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// (member, ProgID) of every connector call.
std::vector<std::string> connectorCalls(const cad::RecordingCad& cad) {
    std::vector<std::string> out;
    for (const auto& c : cad.calls)
        if (c.object == "connector") out.push_back(c.member + " " + c.texts.at(0));
    return out;
}

class DrawConnection : public DrawFixture {};

TEST_F(DrawConnection, NothingRegisteredTriesTwelveProgIdsThenReportsOnce) {
    cad.running.clear();
    const auto outcome = runDraw();

    std::vector<std::string> expected;
    for (int v = 14; v <= 25; ++v) {
        const std::string id = v == 14 ? "AutoCAD.Application" : "AutoCAD.Application." + std::to_string(v);
        expected.push_back("attach " + id);
        expected.push_back("start " + id);
    }
    EXPECT_THAT(connectorCalls(cad), ElementsAreArray(expected));
    EXPECT_FALSE(outcome.connected);
    ASSERT_EQ(tc.messages.shown.size(), 1u);
    EXPECT_EQ(tc.messages.shown[0].text, "AutoCAD not Found...");
    EXPECT_EQ(tc.messages.shown[0].caption, "Orvane Vantor");
    EXPECT_EQ(tc.messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(cad.calls.size(), 24u) << "nothing beyond the connection attempts";
    EXPECT_EQ(session.AcadApp, nullptr);
}

TEST_F(DrawConnection, NoConnectorAtAllIsNotFoundToo) {
    tc.context.cadConnector = nullptr;
    EXPECT_FALSE(runDraw().connected);
    EXPECT_THAT(tc.messages.texts(), ElementsAre("AutoCAD not Found..."));
}

TEST_F(DrawConnection, RunningInstanceIsUsedWithoutStartingAnother) {
    cad.startable = {"AutoCAD.Application"};
    runDraw();
    EXPECT_THAT(connectorCalls(cad), ElementsAre("attach AutoCAD.Application"));
    const auto members = cad.members();
    const auto first = std::vector<std::string>(members.begin(), members.begin() + 4);
    EXPECT_THAT(first, ElementsAre("attach", "ActiveDocument", "ModelSpace", "Visible"));
    EXPECT_THAT(cad.callsTo("Visible").at(0).numbers, ElementsAre(1.0));
    EXPECT_NE(session.MoSpace, nullptr);
    EXPECT_THAT(tc.messages.shown, IsEmpty());
}

TEST_F(DrawConnection, AttachesToTheFirstVersionThatRuns) {
    cad.running = {"AutoCAD.Application.16"};
    EXPECT_TRUE(runDraw().connected);
    EXPECT_THAT(connectorCalls(cad),
                ElementsAre("attach AutoCAD.Application", "start AutoCAD.Application", "attach AutoCAD.Application.15",
                            "start AutoCAD.Application.15", "attach AutoCAD.Application.16"));
}

TEST_F(DrawConnection, StartsWhenNoneRuns) {
    cad.running.clear();
    cad.startable = {"AutoCAD.Application"};
    EXPECT_TRUE(runDraw().connected);
    EXPECT_THAT(connectorCalls(cad), ElementsAre("attach AutoCAD.Application", "start AutoCAD.Application"));
    EXPECT_FALSE(added("AddText").empty());
}

TEST_F(DrawConnection, NotFoundKeepsTheEarlierReferences) {
    runDraw();
    const auto app = session.AcadApp;
    const auto doc = session.AcadDoc;
    cad.running.clear();
    runDraw();
    EXPECT_EQ(session.AcadApp, app);
    EXPECT_EQ(session.AcadDoc, doc);
}

TEST_F(DrawConnection, NoDocumentDrawsNothingAndReportsOnce) {
    cad.running.clear();
    cad.startable = {"AutoCAD.Application"};
    cad.documentOpen = false;
    EXPECT_TRUE(runDraw().connected);
    EXPECT_TRUE(cad.adds().empty());
    // The model-space failures come after the fixed dimensions' discard, so one report is due.
    EXPECT_EQ(tc.messages.shown.size(), 1u);
    EXPECT_EQ(session.MoSpace, nullptr);
}

TEST_F(DrawConnection, FailedDocumentReadKeepsThePreviousDocument) {
    runDraw();
    const auto doc = session.AcadDoc;
    const auto first = cad.adds().size();
    cad.failCall("ActiveDocument");
    runDraw();
    EXPECT_EQ(session.AcadDoc, doc);
    EXPECT_EQ(cad.adds().size(), 2 * first) << "the old document's model space still takes the drawing";
}

struct LinetypeCase {
    const char* name;
    std::vector<std::string> present;
    std::vector<std::string> loaded;
    friend void PrintTo(const LinetypeCase& c, std::ostream* os) { *os << c.name; }
};

class DrawLinetypes : public DrawFixture, public ::testing::WithParamInterface<LinetypeCase> {};

TEST_P(DrawLinetypes, LoadsOnlyWhatIsMissingIgnoringCase) {
    cad.initialLinetypes = GetParam().present;
    runDraw();
    std::vector<std::string> loads;
    for (const auto& c : cad.callsTo("Load")) {
        EXPECT_EQ(c.texts.at(1), "acad.lin");
        loads.push_back(c.texts.at(0));
    }
    EXPECT_EQ(loads, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawLinetypes,
    ::testing::Values(LinetypeCase{"NeitherPresent", {"ByBlock", "ByLayer", "Continuous"}, {"DASHED", "CENTER"}},
                      LinetypeCase{"LowerCaseDashed", {"Continuous", "dashed"}, {"CENTER"}},
                      LinetypeCase{"BothPresent", {"Center", "DaShEd"}, {}},
                      LinetypeCase{"SimilarNamesDoNotCount", {"DASHED2", "CENTERX"}, {"DASHED", "CENTER"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawConnection, EnumerationStopsAtTheFirstMatch) {
    cad.initialLinetypes = {"DASHED", "Continuous", "ByLayer"};
    runDraw();
    // DASHED: Count, Item 0 (match). CENTER: Count, Items 0..2, no match.
    std::vector<double> items;
    for (const auto& c : cad.callsTo("Item")) items.push_back(c.numbers.at(0));
    EXPECT_THAT(items, ElementsAre(0, 0, 1, 2));
}

TEST_F(DrawConnection, FailedLinetypeEnumerationStillLoads) {
    cad.failCall("Count", 1);
    runDraw();
    ASSERT_EQ(cad.callsTo("Load").size(), 2u);
    EXPECT_TRUE(tc.messages.shown.empty());
}

TEST_F(DrawConnection, DrawingTwiceGivesTwoIdenticalSets) {
    runDraw();
    const auto first = cad.adds();
    runDraw();
    const auto all = cad.adds();
    ASSERT_EQ(all.size(), 2 * first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(all[first.size() + i].member, first[i].member);
        EXPECT_EQ(all[first.size() + i].numbers, first[i].numbers) << "entity " << i;
        EXPECT_EQ(all[first.size() + i].texts, first[i].texts);
    }
    EXPECT_EQ(cad.callsTo("Load").size(), 2u) << "the second Draw finds both linetypes";
}

}  // namespace
}  // namespace vantor::testing
