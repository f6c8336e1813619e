/*
 * Feeds the boundary readers inline texts and temporary files, and compares either the ring sizes
 * or the exact error message. A text case runs through one parameterized test, which takes the
 * reading or the failing branch by whether the case's error is empty. Shape reduces a boundary to
 * point counts, so the coordinates themselves are not compared. The file test adds what a text
 * cannot show: opening a path, and that path at the front of the message.
 */
#include "app/files/boundary_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What a boundary read holds: per polygon, the point count of each ring.
std::vector<std::vector<size_t>> Shape(const TBoundary& boundary) {
  std::vector<std::vector<size_t>> shape;
  for (const TBoundaryPolygon& polygon : boundary) {
    // The outer ring opens the polygon's list, so shape.back() below is this polygon's: {{4, 3,
    // 5}} is one outer ring of 4 points with holes of 3 and 5, while {{5}, {4}} is two polygons
    // without holes.
    shape.push_back({polygon.Outer.size()});
    for (const TRing& hole : polygon.Holes) shape.back().push_back(hole.size());
  }
  return shape;
}

struct ReadCase {
  std::string name, text;
  std::vector<std::vector<size_t>> shape;
  std::string error;  // after "site.txt"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class BoundaryText : public testing::TestWithParam<ReadCase> {};

TEST_P(BoundaryText, ReadsRingsOrSaysWhere) {
  const ReadCase& c = GetParam();
  if (c.error.empty()) {
    EXPECT_EQ(Shape(ReadBoundaryText(c.text, "site.txt")), c.shape);
    return;
  }
  try {
    ReadBoundaryText(c.text, "site.txt");
    // Reached when the read returns. ADD_FAILURE does not throw, so the handler below is not
    // entered then; an exception of another type escapes and fails the test.
    ADD_FAILURE() << "no error";
  } catch (const EBoundaryFileError& error) {
    EXPECT_EQ(std::string(error.what()), "site.txt" + c.error);
  }
}

// Both rings repeat their first position at the end and so count 5 points; the square in "Rows"
// leaves it out and counts 4.
const std::string kSquare = R"([[0,0],[10,0],[10,10],[0,10],[0,0]])";
const std::string kLake = R"([[2,2],[2,4],[4,4],[4,2],[2,2]])";

// Numbers after "site.txt" are lines counted from 1: the text of "BadJson" ends after its second
// line break, hence ":3:". Crossings name rings and polygons from 1, JSON paths index from 0. The
// name of a case becomes part of the test's name, so it must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundaryText,
    testing::Values(
        ReadCase{"Rows", "0,0\n10,0\n10,10\n0,10\n", {{4}}, ""},
        ReadCase{"Separators", "# site\n0 0\n10;0\n10\t10\n 0 , 10 \r\n", {{4}}, ""},
        ReadCase{"Holes",
                 "0,0\n10,0\n10,10\n0,10\n\n\n2,2\n2,4\n4,4\n\n6,6\n6,8\n8,8\n8,6\n6,6\n",
                 {{4, 3, 5}},
                 ""},
        ReadCase{"GeoJsonPolygon",
                 R"({"type": "Polygon", "coordinates": [)" + kSquare + "," + kLake + "]}",
                 {{5, 5}},
                 ""},
        ReadCase{"GeoJsonFeatures",
                 R"({"type": "FeatureCollection", "features": [{"type": "Feature",
                 "properties": {}, "geometry": {"type": "MultiPolygon", "coordinates": [[)" +
                     kSquare + R"(], [[[20,20],[30,20],[30,30,5],[20,20]]]]}}]})",
                 {{5}, {4}},
                 ""},
        ReadCase{"Empty", "\n\n", {}, ": holds no points"},
        ReadCase{"OneNumber", "0,0\n10\n", {}, ":2: expected two numbers, x and y, found 1 fields"},
        ReadCase{"NotANumber", "0,0\n10,O\n", {}, ":2: \"O\" is not a number"},
        ReadCase{"Infinite", "0,0\ninf,1\n", {}, ":2: \"inf\" is not a number"},
        ReadCase{"SelfCrossing",
                 "0,0\n2,2\n2,0\n0,2\n",
                 {},
                 ": The boundary's ring 1 of polygon 1 crosses itself near (1, 1)"},
        ReadCase{"LakeOnShore",
                 "0,0\n4,0\n4,4\n0,4\n\n3,1\n5,1\n5,2\n",
                 {},
                 ": The boundary's ring 1 of polygon 1 and ring 2 of polygon 1 cross near "
                 "(4, 1)"},
        ReadCase{"BadJson",
                 "{\"type\": \"Polygon\",\n \"coordinates\": [[0, 0]\n",
                 {},
                 ":3: not valid JSON: unterminated array"},
        ReadCase{"OpenJsonRing",
                 R"({"type": "Polygon", "coordinates": [[[0,0],[1,0],[1,1],[0,1]]]})",
                 {},
                 ": coordinates[0]: a ring must end at its first position"},
        ReadCase{"ShortJsonRing",
                 R"({"type": "Polygon", "coordinates": [[[0,0],[1,0],[0,0]]]})",
                 {},
                 ": coordinates[0]: a ring needs at least 4 positions"},
        ReadCase{"JsonPoint",
                 R"({"type": "Feature", "geometry": {"type": "Point"}})",
                 {},
                 ": geometry.type: expected a Polygon, MultiPolygon, Feature or "
                 "FeatureCollection, found \"Point\""},
        ReadCase{"JsonText",
                 R"({"type": "MultiPolygon", "coordinates": [[[[0,0],["1",0],[1,1],[0,0]]]]})",
                 {},
                 ": coordinates[0][0][1]: a position must be [x, y]"}),
    [](const testing::TestParamInfo<ReadCase>& param) { return param.param.name; });

TEST(BoundaryFile, ReadsAFileAndNamesItInErrors) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("site.txt").toStdString();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // read.
  std::ofstream(path) << "0,0\n10,0\n0,10\n";
  EXPECT_EQ(Shape(ReadBoundaryFile(path)), (std::vector<std::vector<size_t>>{{3}}));

  const std::string missing = dir.filePath("none.geojson").toStdString();
  // The inner handler checks the message and rethrows, since EXPECT_THROW must still see the
  // exception.
  EXPECT_THROW(
      {
        try {
          ReadBoundaryFile(missing);
        } catch (const EBoundaryFileError& error) {
          EXPECT_EQ(std::string(error.what()), missing + ": cannot open: no such file");
          throw;
        }
      },
      EBoundaryFileError);
  EXPECT_THROW(ReadBoundaryFile(dir.path().toStdString()), EBoundaryFileError);
}

}  // namespace
