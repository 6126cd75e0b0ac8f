#pragma once
// A CAD backend that records every call with its arguments, for tests, fuzz targets and the
// command-line schedule. A test says which ProgIDs attach and start answer, whether a
// started application has a document, which linetypes a new document holds, and which calls
// fail.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/cad/connector.h"
#include "seams/fault.h"

namespace vantor::cad {

// One call as the backend received it. `object` names the receiver ("connector", "app1",
// "doc1", "modelspace1", "linetypes1", "linetype3", "textstyle1", "polyline4", "circle2",
// "dimension7", "text1", "leader1"); numbers and texts hold the arguments in call order,
// arrays flattened, booleans as 1 or 0, a null annotation as no argument at all.
struct RecordedCall {
    std::string object;
    std::string member;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    bool failed = false;
};

class RecordingCad {
public:
    RecordingCad();
    ~RecordingCad();
    RecordingCad(const RecordingCad&) = delete;
    RecordingCad& operator=(const RecordingCad&) = delete;

    // --- set-up -----------------------------------------------------------------------
    // ProgIDs under which an instance runs (attach answers) and which can be started.
    std::set<std::string> running;
    std::set<std::string> startable;
    // A started application registers as running under its ProgID, as on the desktop.
    bool startedInstancesRun = true;
    // Whether a new application has an active document.
    bool documentOpen = true;
    // The linetypes a new document holds.
    std::vector<std::string> initialLinetypes{"ByBlock", "ByLayer", "Continuous"};

    // Makes the n-th call (1-based, counted over every object) of `member` fail, or every
    // call of it when `occurrence` is 0.
    void failCall(std::string member, int occurrence = 0,
                  Failure failure = {fault::kAutomationError, "Automation error"});

    Connector& connector();

    // --- what happened ----------------------------------------------------------------
    std::vector<RecordedCall> calls;

    std::vector<RecordedCall> callsTo(std::string_view member) const;
    // The members in call order, e.g. {"attach", "start", "ActiveDocument", ...}.
    std::vector<std::string> members() const;
    // The calls that added entities (every member starting with "Add" or "add").
    std::vector<RecordedCall> adds() const;
    // The linetype names the document with that id holds now ("doc1").
    std::vector<std::string> linetypesOf(const std::string& documentId) const;

    // --- used by the backend's objects ------------------------------------------------
    std::string newId(const std::string& kind);
    // Records the call, then throws when a rule makes it fail.
    void record(RecordedCall call);
    std::vector<std::string>& linetypeTable(const std::string& documentId);

private:
    struct Rule {
        std::string member;
        int occurrence;
        Failure failure;
    };
    class Conn;
    std::vector<Rule> rules_;
    std::map<std::string, int> memberCounts_;
    std::map<std::string, int> kindCounts_;
    std::map<std::string, std::vector<std::string>> linetypes_;
    std::map<std::string, std::shared_ptr<Application>> instances_;
    std::unique_ptr<Conn> connector_;
};

}  // namespace vantor::cad
