/*
 * Copies a contour set out of its mesh and lists into plain vectors in unchanged order, so the
 * corner, band and draw-order numbers stay valid without translation.
 */
#include "contours/contour_map.h"

#include "contours/contours.h"

TContourMap ToContourMap(const TContours& contours) {
  TContourMap map;
  const TMesh& mesh = *contours.Mesh;
  map.Nodes.reserve(mesh.NodeCount());
  for (int32_t i = 0; i < mesh.NodeCount(); ++i) map.Nodes.push_back(mesh.GetNode(i));
  for (int32_t i = 0; i < contours.Values->Count(); ++i)
    map.Values.push_back(contours.Values->Items(i));
  map.Elements.reserve(mesh.ElementCount());
  for (int32_t e = 0; e < mesh.ElementCount(); ++e)
    map.Elements.push_back(
        {mesh.ElementNode(e, 0), mesh.ElementNode(e, 1), mesh.ElementNode(e, 2)});
  // Each list is copied to its own length; band e belongs to element e only because both keep
  // their order.
  for (int32_t e = 0; e < contours.Bands->Count(); ++e)
    map.Bands.push_back(contours.Bands->Items(e));
  for (int32_t k = 0; k < contours.DrawOrder->Count(); ++k)
    map.DrawOrder.push_back(contours.DrawOrder->Items(k));
  for (int32_t k = 0; k < contours.Levels->Count(); ++k)
    map.Levels.push_back(contours.Levels->Items(k));
  for (int32_t k = 0; k < contours.Colors->Count(); ++k)
    map.Colors.push_back(contours.Colors->Items(k));
  return map;
}
