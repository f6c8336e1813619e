// Contour sets for the drawing tests: the program's default data (the square
// from (0, 0) to (100, 100), 0 at the corners, 1000 at the centre),
// hand-made sets whose elements, bands and draw order a test chooses, and
// random ones: jittered grids and triangle soups.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>
#include <utility>
#include <vector>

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

// A side x side grid over 0 .. 100 with every inner node moved up to a third
// of a cell, each cell split along a random diagonal, random smooth values.
inline std::unique_ptr<TContours> JitteredContours(int32_t side, int32_t levels,
                                                   std::mt19937_64& random) {
  std::uniform_real_distribution<double> jitter(-1.0 / 3, 1.0 / 3);
  std::vector<TNode> nodes;
  TExtendedList values;
  const long double cell = 100.0L / (side - 1);
  for (int32_t j = 0; j < side; ++j)
    for (int32_t i = 0; i < side; ++i) {
      bool inner = i > 0 && j > 0 && i + 1 < side && j + 1 < side;
      long double x = cell * (i + (inner ? jitter(random) : 0));
      long double y = cell * (j + (inner ? jitter(random) : 0));
      nodes.push_back({x, y, 0});
      values.Add(1000.0L * std::sin(x / 17) * std::cos(y / 23) + x);
    }
  TMesh mesh(3);
  for (const TNode& node : nodes) mesh.AddNode(node);
  for (int32_t j = 0; j + 1 < side; ++j)
    for (int32_t i = 0; i + 1 < side; ++i) {
      int32_t n = j * side + i;
      bool flip = random() & 1;
      std::array<int32_t, 3> a =
          flip ? std::array{n, n + 1, n + side} : std::array{n, n + 1, n + side + 1};
      std::array<int32_t, 3> b =
          flip ? std::array{n + 1, n + side + 1, n + side} : std::array{n, n + side + 1, n + side};
      for (const auto& corners : {a, b}) {
        TLongIntList list;
        for (int32_t node : corners) list.Add(node);
        mesh.AddElement(list);
      }
    }
  return CreateContours(mesh, values, levels);
}

// A contour set of random triangles over random nodes, most inside the
// extents 0 .. 100, some off them, a few far beyond what the fast fill
// reaches; random bands, colours and draw order.
inline std::unique_ptr<TContours> TriangleSoup(int32_t nodeCount, int32_t elementCount,
                                               std::mt19937_64& random) {
  auto contours = CreateContours(*DefaultMesh(), *DefaultValues(), 1);
  auto uniform = [&](long double low, long double high) {
    return low + (high - low) * std::uniform_real_distribution<long double>(0, 1)(random);
  };
  auto mesh = std::make_unique<TMesh>(3);
  for (int32_t i = 0; i < nodeCount; ++i) {
    const uint64_t kind = random() % 20;
    const long double reach = kind == 0 ? 1.0E7L : kind == 1 ? 300 : 100;
    mesh->AddNode({uniform(100 - reach, reach), uniform(100 - reach, reach), 0});
  }
  contours->Bands = std::make_unique<TLongIntList>();
  contours->DrawOrder = std::make_unique<TLongIntList>();
  contours->Colors = std::make_unique<TColorList>();
  std::vector<int32_t> order;
  for (int32_t e = 0; e < elementCount; ++e) {
    TLongIntList corners;
    for (int j = 0; j < 3; ++j) corners.Add(static_cast<int32_t>(random() % nodeCount));
    mesh->AddElement(corners);
    contours->Bands->Add(static_cast<int32_t>(random() % 5));
    order.push_back(e);
  }
  std::shuffle(order.begin(), order.end(), random);
  for (int32_t e : order) contours->DrawOrder->Add(e);
  for (int band = 0; band < 5; ++band)
    contours->Colors->Add(static_cast<TColor>(random() & 0xFFFFFF));
  contours->Mesh = std::move(mesh);
  return contours;
}
