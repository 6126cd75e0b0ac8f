#pragma once
// The CAD automation interface: exactly the operations the Draw command sends to a CAD
// application. Members keep the automation names; a property write is a method named after
// the property. Every operation that fails throws vantor::Fault with a number and a
// description (see cad_faults.h for the usual ones).
//
// Objects are shared, as automation references are: the Draw command keeps the application,
// its document and model space between draws, and an entity reference until the next add of
// its kind replaces it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vantor::cad {

// A 3-D point x, y, z as the add operations take it (model-space units, metres).
using Point3 = std::array<double, 3>;
// The leader's three 3-D points, x1, y1, z1, x2, ...
using LeaderPoints = std::array<double, 9>;

// Any entity of the model space.
class Entity {
public:
    virtual ~Entity() = default;
    // Redraws the entity on screen.
    virtual void Update() = 0;
};

class Polyline : public Entity {};
class Circle : public Entity {};
class Leader : public Entity {};

// An aligned or diametric dimension.
class Dimension : public Entity {
public:
    // Property write: the number of decimal places of the primary units (2 or 3 here).
    virtual void PrimaryUnitsPrecision(std::int16_t places) = 0;
};

class Text : public Entity {
public:
    // Property write: turn about the insertion point, radians.
    virtual void rotation(double radians) = 0;
};

// One member of the document's linetype table.
class Linetype {
public:
    virtual ~Linetype() = default;
    virtual std::string Name() = 0;
};

// The document's linetype table: enumerable by index, 0 to Count() - 1.
class Linetypes {
public:
    virtual ~Linetypes() = default;
    virtual std::size_t Count() = 0;
    virtual std::shared_ptr<Linetype> Item(std::size_t index) = 0;
    // Copies the named linetype from the CAD application's linetype file into the document.
    virtual void Load(const std::string& name, const std::string& fileName) = 0;
};

class TextStyle {
public:
    virtual ~TextStyle() = default;
    // Property write: the style's font is taken from that file.
    virtual void fontFile(const std::string& path) = 0;
};

// The collection the add operations extend; entities are kept in the order they are added.
class ModelSpace {
public:
    virtual ~ModelSpace() = default;

    // An open polyline through the vertices x1, y1, x2, y2, ... (4 or 10 doubles here); an
    // outline is closed by repeating its first vertex as its last.
    virtual std::shared_ptr<Polyline> AddLightweightPolyline(std::span<const double> vertices) = 0;
    // A circle in the XY plane.
    virtual std::shared_ptr<Circle> addCircle(const Point3& centre, double radius) = 0;
    // Measures the distance between the two extension-line origins; the text position fixes
    // where the dimension line runs.
    virtual std::shared_ptr<Dimension> AddDimAligned(const Point3& extLine1Point, const Point3& extLine2Point,
                                                     const Point3& textPosition) = 0;
    // A diameter dimension across the two chord points.
    virtual std::shared_ptr<Dimension> AddDimDiametric(const Point3& chordPoint, const Point3& farChordPoint,
                                                       double leaderLength) = 0;
    // Single-line text; it may hold the control codes "%%u", "%%c", "%%d", "%%p", "%%%".
    virtual std::shared_ptr<Text> AddText(const std::string& text, const Point3& insertionPoint, double height) = 0;
    // A leader through the three points; `annotation` may be null (no annotation object).
    virtual std::shared_ptr<Leader> AddLeader(const LeaderPoints& points, Entity* annotation,
                                              std::int16_t leaderType) = 0;
};

class Document {
public:
    virtual ~Document() = default;
    virtual std::shared_ptr<cad::ModelSpace> ModelSpace() = 0;
    virtual std::shared_ptr<cad::Linetypes> Linetypes() = 0;
    virtual std::shared_ptr<TextStyle> ActiveTextStyle() = 0;
    // Regenerates the drawing (the command passes true).
    virtual void Regen(bool allViewports) = 0;
};

class Application {
public:
    virtual ~Application() = default;
    // The drawing open in the application; fails when there is none.
    virtual std::shared_ptr<Document> ActiveDocument() = 0;
    // Property write: shows (true) the application's window.
    virtual void Visible(bool visible) = 0;
};

}  // namespace vantor::cad
