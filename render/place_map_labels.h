// PlaceMapLabels: the labels of a laid-out scene (map_labels.h), or none
// when its style asks for none or it has no lines.
#pragma once

#include <memory>

#include "render/map_scene.h"

std::shared_ptr<const TMapLabels> PlaceMapLabels(const TMapScene& scene);
