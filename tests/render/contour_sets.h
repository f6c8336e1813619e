// Contour sets for the drawing tests: the program's default data (the square
// from (0, 0) to (100, 100), 0 at the corners, 1000 at the centre) and
// hand-made sets whose elements, bands and draw order a test chooses.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <utility>

#include "contours/contours.h"
#include "mesh/mesh.h"

inline std::unique_ptr<TMesh> MeshOf(std::initializer_list<TNode> nodes,
                                     std::initializer_list<std::array<int32_t, 3>> elements) {
  auto mesh = std::make_unique<TMesh>(3);
  for (const TNode& node : nodes) mesh->AddNode(node);
  for (const auto& element : elements) {
    TLongIntList list;
    for (int32_t node : element) list.Add(node);
    mesh->AddElement(list);
  }
  return mesh;
}

// The default data's mesh: four counter-clockwise triangles around the centre.
inline std::unique_ptr<TMesh> DefaultMesh() {
  return MeshOf({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {50, 50, 0}},
                {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}});
}

inline std::unique_ptr<TExtendedList> DefaultValues() {
  auto values = std::make_unique<TExtendedList>();
  for (long double v : {0.0L, 0.0L, 0.0L, 0.0L, 1000.0L}) values->Add(v);
  return values;
}

inline std::unique_ptr<TContours> DefaultContours(int32_t levelCount) {
  return CreateContours(*DefaultMesh(), *DefaultValues(), levelCount);
}

// A contour set with the given mesh, one band per element (band e for
// element e), colours[e] for band e, painted in drawOrder.
inline std::unique_ptr<TContours> HandMadeContours(std::unique_ptr<TMesh> mesh,
                                                   std::initializer_list<TColor> colours,
                                                   std::initializer_list<int32_t> drawOrder) {
  auto contours = CreateContours(*DefaultMesh(), *DefaultValues(), 1);
  contours->Mesh = std::move(mesh);
  contours->Bands = std::make_unique<TLongIntList>();
  contours->DrawOrder = std::make_unique<TLongIntList>();
  contours->Colors = std::make_unique<TColorList>();
  for (int32_t e = 0; e < contours->Mesh->ElementCount(); ++e) contours->Bands->Add(e);
  for (int32_t e : drawOrder) contours->DrawOrder->Add(e);
  for (TColor c : colours) contours->Colors->Add(c);
  return contours;
}
