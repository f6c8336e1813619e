// Cutting the mesh along the levels (the rules: trace_rules.h).
//
// Each level is one pass over the elements; the element count is read again
// before every element, so the pieces a cut appends are looked at in the same
// pass (they normally lie on one side and stay whole).
#include "contours/contours.h"
#include "contours/trace_rules.h"
#include "platform/float_errors.h"

namespace {

// The traced copy of the mesh and its values, as the rules change it.
class TTracedMesh {
 public:
  TTracedMesh(TMesh& mesh, TExtendedList& values) : mesh_(mesh), values_(values) {}

  std::array<int32_t, 3> ElementNodes(int32_t element) const {
    return {mesh_.ElementNode(element, 0), mesh_.ElementNode(element, 1),
            mesh_.ElementNode(element, 2)};
  }
  long double Value(int32_t node) const { return values_.Items(node); }
  // Positions are read only for the elements that are cut: most are not.
  TCorner Corner(int32_t node) const {
    const TNode position = mesh_.GetNode(node);
    return TCorner{node, position.X, position.Y, values_.Items(node)};
  }
  int32_t AddNode(const TCrossing& crossing) {
    const int32_t node = mesh_.NodeCount();
    values_.Add(crossing.value);
    mesh_.AddNode(crossing.node);
    return node;
  }
  void SetElement(int32_t element, int32_t a, int32_t b, int32_t c) {
    mesh_.ReplaceElement(element, Triangle(a, b, c));
  }
  void AppendElement(int32_t a, int32_t b, int32_t c) { mesh_.AddElement(Triangle(a, b, c)); }

 private:
  const TLongIntList& Triangle(int32_t a, int32_t b, int32_t c) {
    nodes_.Put(0, a);
    nodes_.Put(1, b);
    nodes_.Put(2, c);
    return nodes_;
  }

  TMesh& mesh_;
  TExtendedList& values_;
  TLongIntList nodes_;
};

}  // namespace

void TContours::Trace() {
  platform::FloatErrorScope arithmetic;
  TTracedMesh traced(*Mesh, *Values);
  for (int32_t k = 0; k < Levels->Count(); ++k) {
    const long double level = Levels->Items(k);
    for (int32_t element = 0; element < Mesh->ElementCount(); ++element)
      TraceElement(traced, element, level, levelTolerance_, arithmetic);
  }
  AssignBands();
  arithmetic.Check();  // sums of uncut elements and means beyond the float range
  BuildDrawOrder();
}
