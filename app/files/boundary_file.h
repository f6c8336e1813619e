// Reading a boundary: the polygons outside which the map is left blank.
//
// Two formats, told apart by the first character that is not blank:
//  - GeoJSON ("{"): a Polygon or MultiPolygon geometry, a Feature holding
//    one, or a FeatureCollection of them; every ring a closed list (last
//    position equal to the first) of at least four [x, y] positions, the first
//    ring of a polygon its outer ring and the rest its holes; other members
//    are ignored, and so is a position's third number;
//  - text: one point per line, x and y separated by a comma, semicolon, tab
//    or blanks, written with a decimal point; one or more blank lines end a
//    ring; the first ring is the outer ring and the rest are its holes (one
//    polygon); a ring closes by itself, and a repeated first point is allowed;
//    lines starting with "#" are comments.
// The boundary read is then checked (BoundaryProblem, contours/blanking.h).
// Every error names the file, and the line for a text file or for a JSON
// syntax error, or the place in the JSON document.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "contours/blanking.h"

// A boundary file is small; a few hundred thousand points at most.
inline constexpr int64_t kMaxBoundaryFileBytes = int64_t{64} << 20;

class EBoundaryFileError : public std::runtime_error {
 public:
  explicit EBoundaryFileError(const std::string& message) : std::runtime_error(message) {}
};

// The boundary in text, the contents of a file called fileName (used only in messages).
TBoundary ReadBoundaryText(std::string_view text, const std::string& fileName);

// The boundary in the file at path.
TBoundary ReadBoundaryFile(const std::string& path);
