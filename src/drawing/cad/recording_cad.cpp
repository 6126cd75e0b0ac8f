#include "drawing/cad/recording_cad.h"

#include <algorithm>
#include <utility>

#include "drawing/cad/cad_faults.h"

namespace vantor::cad {

namespace {

void append(std::vector<double>& out, const Point3& p) { out.insert(out.end(), p.begin(), p.end()); }

// Every recording object knows the backend and its own id.
struct Node {
    RecordingCad& cad;
    std::string id;
    Node(RecordingCad& c, const std::string& kind) : cad(c), id(c.newId(kind)) {}
    void call(std::string member, std::vector<double> numbers = {}, std::vector<std::string> texts = {}) {
        cad.record({id, std::move(member), std::move(numbers), std::move(texts), false});
    }
};

template <class Base>
struct RecEntity : Base, Node {
    RecEntity(RecordingCad& c, const std::string& kind) : Node(c, kind) {}
    void Update() override { call("Update"); }
};

struct RecDimension : RecEntity<Dimension> {
    using RecEntity::RecEntity;
    void PrimaryUnitsPrecision(std::int16_t places) override { call("PrimaryUnitsPrecision", {double(places)}); }
};

struct RecText : RecEntity<Text> {
    using RecEntity::RecEntity;
    void rotation(double radians) override { call("rotation", {radians}); }
};

struct RecLinetype : Linetype, Node {
    std::string name;
    RecLinetype(RecordingCad& c, std::string n) : Node(c, "linetype"), name(std::move(n)) {}
    std::string Name() override {
        call("Name");
        return name;
    }
};

struct RecLinetypes : Linetypes, Node {
    std::string documentId;
    RecLinetypes(RecordingCad& c, std::string doc) : Node(c, "linetypes"), documentId(std::move(doc)) {}
    std::size_t Count() override {
        call("Count");
        return cad.linetypeTable(documentId).size();
    }
    std::shared_ptr<Linetype> Item(std::size_t index) override {
        call("Item", {double(index)});
        const auto& table = cad.linetypeTable(documentId);
        if (index >= table.size()) throw Fault(9, "Subscript out of range");
        return std::make_shared<RecLinetype>(cad, table[index]);
    }
    void Load(const std::string& name, const std::string& fileName) override {
        call("Load", {}, {name, fileName});
        cad.linetypeTable(documentId).push_back(name);
    }
};

struct RecTextStyle : TextStyle, Node {
    explicit RecTextStyle(RecordingCad& c) : Node(c, "textstyle") {}
    void fontFile(const std::string& path) override { call("fontFile", {}, {path}); }
};

struct RecModelSpace : ModelSpace, Node {
    explicit RecModelSpace(RecordingCad& c) : Node(c, "modelspace") {}

    template <class E>
    std::shared_ptr<E> add(const std::string& kind, std::string member, std::vector<double> numbers,
                           std::vector<std::string> texts = {}) {
        call(std::move(member), std::move(numbers), std::move(texts));
        return std::make_shared<E>(cad, kind);
    }

    std::shared_ptr<Polyline> AddLightweightPolyline(std::span<const double> vertices) override {
        return add<RecEntity<Polyline>>("polyline", "AddLightweightPolyline", {vertices.begin(), vertices.end()});
    }
    std::shared_ptr<Circle> addCircle(const Point3& centre, double radius) override {
        std::vector<double> n;
        append(n, centre);
        n.push_back(radius);
        return add<RecEntity<Circle>>("circle", "addCircle", std::move(n));
    }
    std::shared_ptr<Dimension> AddDimAligned(const Point3& p1, const Point3& p2, const Point3& text) override {
        std::vector<double> n;
        append(n, p1);
        append(n, p2);
        append(n, text);
        return add<RecDimension>("dimension", "AddDimAligned", std::move(n));
    }
    std::shared_ptr<Dimension> AddDimDiametric(const Point3& chord, const Point3& farChord,
                                               double leaderLength) override {
        std::vector<double> n;
        append(n, chord);
        append(n, farChord);
        n.push_back(leaderLength);
        return add<RecDimension>("dimension", "AddDimDiametric", std::move(n));
    }
    std::shared_ptr<Text> AddText(const std::string& text, const Point3& insertion, double height) override {
        std::vector<double> n;
        append(n, insertion);
        n.push_back(height);
        return add<RecText>("text", "AddText", std::move(n), {text});
    }
    std::shared_ptr<Leader> AddLeader(const LeaderPoints& points, Entity* annotation,
                                      std::int16_t leaderType) override {
        std::vector<double> n(points.begin(), points.end());
        std::vector<std::string> t;
        if (annotation) t.push_back("annotation");
        n.push_back(leaderType);
        return add<RecEntity<Leader>>("leader", "AddLeader", std::move(n), std::move(t));
    }
};

struct RecDocument : Document, Node {
    std::shared_ptr<RecModelSpace> modelSpace;
    std::shared_ptr<RecLinetypes> linetypes;
    std::shared_ptr<RecTextStyle> textStyle;

    explicit RecDocument(RecordingCad& c) : Node(c, "doc") {
        c.linetypeTable(id) = c.initialLinetypes;
        modelSpace = std::make_shared<RecModelSpace>(c);
        linetypes = std::make_shared<RecLinetypes>(c, id);
        textStyle = std::make_shared<RecTextStyle>(c);
    }
    std::shared_ptr<cad::ModelSpace> ModelSpace() override {
        call("ModelSpace");
        return modelSpace;
    }
    std::shared_ptr<cad::Linetypes> Linetypes() override {
        call("Linetypes");
        return linetypes;
    }
    std::shared_ptr<TextStyle> ActiveTextStyle() override {
        call("ActiveTextStyle");
        return textStyle;
    }
    void Regen(bool allViewports) override { call("Regen", {allViewports ? 1.0 : 0.0}); }
};

struct RecApplication : Application, Node {
    std::shared_ptr<RecDocument> document;
    explicit RecApplication(RecordingCad& c) : Node(c, "app") {
        if (c.documentOpen) document = std::make_shared<RecDocument>(c);
    }
    std::shared_ptr<Document> ActiveDocument() override {
        call("ActiveDocument");
        if (!document) throw automationError("ActiveDocument", "no document is open");
        return document;
    }
    void Visible(bool visible) override { call("Visible", {visible ? 1.0 : 0.0}); }
};

}  // namespace

class RecordingCad::Conn : public Connector {
public:
    explicit Conn(RecordingCad& c) : cad_(c) {}

    std::shared_ptr<Application> attach(const std::string& progId) override {
        cad_.record({"connector", "attach", {}, {progId}, false});
        if (!cad_.running.contains(progId)) return refuse(progId);
        auto& instance = cad_.instances_[progId];
        if (!instance) instance = std::make_shared<RecApplication>(cad_);
        return instance;
    }
    std::shared_ptr<Application> start(const std::string& progId) override {
        cad_.record({"connector", "start", {}, {progId}, false});
        if (!cad_.startable.contains(progId)) return refuse(progId);
        auto instance = std::make_shared<RecApplication>(cad_);
        if (cad_.startedInstancesRun) {
            cad_.running.insert(progId);
            cad_.instances_[progId] = instance;
        }
        return instance;
    }

private:
    std::shared_ptr<Application> refuse(const std::string& progId) {
        cad_.calls.back().failed = true;
        throw cannotCreateObject(progId);
    }
    RecordingCad& cad_;
};

RecordingCad::RecordingCad() : connector_(std::make_unique<Conn>(*this)) {}
RecordingCad::~RecordingCad() = default;

void RecordingCad::failCall(std::string member, int occurrence, Failure failure) {
    rules_.push_back({std::move(member), occurrence, std::move(failure)});
}

Connector& RecordingCad::connector() { return *connector_; }

std::string RecordingCad::newId(const std::string& kind) { return kind + std::to_string(++kindCounts_[kind]); }

void RecordingCad::record(RecordedCall call) {
    const int n = ++memberCounts_[call.member];
    calls.push_back(std::move(call));
    for (const auto& rule : rules_) {
        if (rule.member == calls.back().member && (rule.occurrence == 0 || rule.occurrence == n)) {
            calls.back().failed = true;
            throw Fault(rule.failure);
        }
    }
}

std::vector<std::string>& RecordingCad::linetypeTable(const std::string& documentId) {
    return linetypes_[documentId];
}

std::vector<RecordedCall> RecordingCad::callsTo(std::string_view member) const {
    std::vector<RecordedCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const RecordedCall& c) { return c.member == member; });
    return out;
}

std::vector<std::string> RecordingCad::members() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.member);
    return out;
}

std::vector<RecordedCall> RecordingCad::adds() const {
    std::vector<RecordedCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [](const RecordedCall& c) {
        return !c.failed && (c.member.starts_with("Add") || c.member.starts_with("add"));
    });
    return out;
}

std::vector<std::string> RecordingCad::linetypesOf(const std::string& documentId) const {
    const auto it = linetypes_.find(documentId);
    return it == linetypes_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace vantor::cad
