#pragma once

#include <optional>
#include <string>
#include <vector>

class CSGNode;
class CSGGroup;

// The plan's arranging of the selection: lining nodes up, spacing them,
// mirroring them and making rows or rings of copies. The document makes each
// one step (CLevelMapDocArrange.cpp); what is here changes nodes directly and
// knows nothing of the history.
namespace arrange {

// Which edge or middle of the selection the nodes are lined up on. In the
// plan, x grows to the right and z downwards: Top is the smallest z.
enum class Edge { Left, Right, Top, Bottom, CentreX, CentreZ };

// Copies of the selection: `count` of them, copy k (from 1) moved k times
// (dx, dz) and turned k times `angle` degrees about the selection's middle
// (a row), or turned k times `angle` about the point (dx, dz) from the
// selection's middle (a ring).
struct RepeatStep {
    int count = 1;
    double dx = 1, dz = 0, angle = 0;
    bool ring = false;
};
// The most copies one Repeat makes.
constexpr int kMaxRepeatCount = 100;

// The step typed in the Repeat dialog: a whole count of 1 to kMaxRepeatCount,
// dx and dz within the level's places, any angle; nothing, with `why` in
// words, when a text is not such a number.
std::optional<RepeatStep> readRepeatStep(const std::string& count, const std::string& dx,
                                         const std::string& dz, const std::string& angle, bool ring,
                                         std::string* why);

// The values of a node's own fields that arranging may change (a place, an
// angle, a transform's numbers), in a fixed order per kind; empty for a node
// it never changes. setFields puts such a list back.
std::vector<float> fieldsOf(const CSGNode& node);
void setFields(CSGNode& node, const std::vector<float>& values);

// An angle less any whole turns (a value in (-360, 360)).
double reducedDegrees(double degrees);

// Mirrors what a decoration group holds about its own origin, across its
// x = 0 plane (`inX`) or its z = 0 plane: every transform inside it and
// every wall and light inside it, so that the group drawn through the
// mirrored transforms is the mirror image of what it was. Its place (the
// first translation or matrix) is mirrored like any translation; the caller
// moves it to where it belongs.
void mirrorDecoration(CSGGroup& group, bool inX);

// Turns a decoration group `degrees` about the vertical through its place: a
// rotation about y right after its placing translation, or its placing
// matrix turned. Nothing for 0 or a whole turn. For a group not in the level
// (a copy about to be inserted): its children change without the document.
void turnDecoration(CSGGroup& group, double degrees);

}  // namespace arrange
