/*
 * Reads boundary polygons from GeoJSON or plain text into a TBoundary. ReadBoundaryFile checks the
 * file and its size, loads it whole and passes the bytes to ReadBoundaryText, which picks a reader
 * by the first character that is not blank and puts the result through BoundaryProblem. Text gives
 * a single polygon built ring by ring, while JSON is walked recursively and may add several. Input
 * that is refused ends in Fail or FailAt, which throw, so no partial boundary is returned.
 */
#include "app/files/boundary_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason) {
  throw EBoundaryFileError(fileName + ": " + reason);
}

[[noreturn]] void FailAt(const std::string& fileName, int64_t line, const std::string& reason) {
  throw EBoundaryFileError(fileName + ":" + std::to_string(line) + ": " + reason);
}

// The carriage return counts as blank because lines are cut at '\n' alone: in a file with CRLF
// line ends an empty line still holds "\r" and must end a ring.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The field must be a number to its last character, with a decimal point whatever the locale.
// from_chars also accepts "inf" and "nan", which the isfinite test turns away.
bool ParseCoordinate(std::string_view field, long double& value) {
  const char* end = field.data() + field.size();
  const auto result = std::from_chars(field.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// A text line's fields: separated by one comma or semicolon (blanks around it
// belong to it) or by a run of blanks.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  // Each pass takes one field, which is empty when a separator stands where it should begin: "3 ,
  // 4" gives two fields, but "1,,2" gives "1", "" and "2", which the caller refuses as three. The
  // views point into line, so they last only as long as its text.
  while (i < line.size()) {
    size_t end = i;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != ',' && line[end] != ';') ++end;
    fields.push_back(line.substr(i, end - i));
    i = end;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i < line.size() && (line[i] == ',' || line[i] == ';')) {
      ++i;
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i == line.size()) fields.push_back({});  // a separator ending the line
    }
  }
  return fields;
}

std::string Quoted(std::string_view field) {
  const std::string text(field.substr(0, 40));
  return "\"" + text + (field.size() > 40 ? "…" : "") + "\"";
}

TBoundary ReadTextRings(std::string_view text, const std::string& fileName) {
  TBoundaryPolygon polygon;
  TRing ring;
  bool outerDone = false;
  auto endRing = [&] {
    // Leading blank lines and several in a row end here, so they make no empty holes.
    if (ring.empty()) return;
    (outerDone ? polygon.Holes.emplace_back() : polygon.Outer) = std::move(ring);
    outerDone = true;
    // A moved-from container has unspecified contents; clearing it makes sure the next ring starts
    // empty.
    ring.clear();
  };
  int64_t lineNumber = 0;
  // The test is <= so that the text after the last '\n' is read even when empty: "1 2\n" has size
  // 4, start becomes 4 for one more empty line, then 5, which ends the loop.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty()) {
      endRing();
      continue;
    }
    // A comment does not end the ring around it. substr copes with an empty first field, as in
    // ",5", where indexing its first character would not.
    if (fields[0].substr(0, 1) == "#") continue;
    if (fields.size() != 2)
      FailAt(fileName, lineNumber,
             "expected two numbers, x and y, found " + std::to_string(fields.size()) + " fields");
    TPlanePoint point{};
    if (!ParseCoordinate(fields[0], point.X))
      FailAt(fileName, lineNumber, Quoted(fields[0]) + " is not a number");
    if (!ParseCoordinate(fields[1], point.Y))
      FailAt(fileName, lineNumber, Quoted(fields[1]) + " is not a number");
    ring.push_back(point);
  }
  // The last ring may have no blank line after it.
  endRing();
  if (!outerDone) Fail(fileName, "holds no points");
  return {polygon};
}

// JSON members are read along a path, which the messages name.
TRing JsonRing(const QJsonValue& value, const std::string& path, const std::string& fileName) {
  if (!value.isArray()) Fail(fileName, path + ": a ring must be an array of positions");
  const QJsonArray positions = value.toArray();
  TRing ring;
  for (qsizetype i = 0; i < positions.size(); ++i) {
    // toArray gives an empty array for any other kind of value, so the size test fails before
    // position[0] is touched.
    const QJsonArray position = positions[i].toArray();
    if (!positions[i].isArray() || position.size() < 2 || !position[0].isDouble() ||
        !position[1].isDouble())
      Fail(fileName, path + "[" + std::to_string(i) + "]: a position must be [x, y]");
    ring.push_back({static_cast<long double>(position[0].toDouble()),
                    static_cast<long double>(position[1].toDouble())});
  }
  // Four positions are a triangle's three corners and the first one repeated. Testing this first
  // also means front and back below have elements to compare, which they do exactly, without
  // tolerance.
  if (ring.size() < 4) Fail(fileName, path + ": a ring needs at least 4 positions");
  if (!(ring.front() == ring.back()))
    Fail(fileName, path + ": a ring must end at its first position");
  return ring;
}

TBoundaryPolygon JsonPolygon(const QJsonValue& value, const std::string& path,
                             const std::string& fileName) {
  const QJsonArray rings = value.toArray();
  if (!value.isArray() || rings.isEmpty())
    Fail(fileName, path + ": a polygon must be a non-empty array of rings");
  TBoundaryPolygon polygon;
  polygon.Outer = JsonRing(rings[0], path + "[0]", fileName);
  for (qsizetype r = 1; r < rings.size(); ++r)
    polygon.Holes.push_back(JsonRing(rings[r], path + "[" + std::to_string(r) + "]", fileName));
  return polygon;
}

// The path grows with the recursion and ends in a dot between levels, so a fault in the outer ring
// of the second feature's third polygon is named "features[1].geometry.coordinates[2][0]".
void AddJsonGeometry(const QJsonObject& object, const std::string& path,
                     const std::string& fileName, TBoundary& boundary) {
  const QString type = object.value("type").toString();
  if (type == "FeatureCollection") {
    // A missing or empty list adds nothing and is no error here; ReadGeoJson refuses the document
    // if no polygon turns up at all.
    const QJsonArray features = object.value("features").toArray();
    for (qsizetype f = 0; f < features.size(); ++f)
      AddJsonGeometry(features[f].toObject(), path + "features[" + std::to_string(f) + "].",
                      fileName, boundary);
  } else if (type == "Feature") {
    AddJsonGeometry(object.value("geometry").toObject(), path + "geometry.", fileName, boundary);
  } else if (type == "Polygon") {
    boundary.push_back(JsonPolygon(object.value("coordinates"), path + "coordinates", fileName));
  } else if (type == "MultiPolygon") {
    const QJsonArray polygons = object.value("coordinates").toArray();
    for (qsizetype p = 0; p < polygons.size(); ++p)
      boundary.push_back(
          JsonPolygon(polygons[p], path + "coordinates[" + std::to_string(p) + "]", fileName));
  } else {
    // One geometry of another type, such as a Point among polygons, refuses the whole file, and so
    // does a Feature whose geometry is null.
    Fail(fileName, (path.empty() ? std::string("the document") : path + "type") +
                       ": expected a Polygon, MultiPolygon, Feature or FeatureCollection, found " +
                       (type.isEmpty() ? std::string("none") : "\"" + type.toStdString() + "\""));
  }
}

TBoundary ReadGeoJson(std::string_view text, const std::string& fileName) {
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
  if (error.error != QJsonParseError::NoError) {
    // Clamped to the text because it advances an iterator below; the line is one more than the
    // line ends before it.
    const auto offset =
        std::min(static_cast<size_t>(std::max(static_cast<qsizetype>(error.offset), qsizetype{0})),
                 text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
    FailAt(fileName, line, "not valid JSON: " + error.errorString().toStdString());
  }
  if (!document.isObject()) Fail(fileName, "the document: expected a GeoJSON object");
  TBoundary boundary;
  AddJsonGeometry(document.object(), "", fileName, boundary);
  if (boundary.empty()) Fail(fileName, "holds no polygon");
  return boundary;
}

}  // namespace

TBoundary ReadBoundaryText(std::string_view text, const std::string& fileName) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Empty or blank text goes to the text reader, which reports that it holds no points.
  const bool json = first != std::string_view::npos && text[first] == '{';
  TBoundary boundary = json ? ReadGeoJson(text, fileName) : ReadTextRings(text, fileName);
  const std::string problem = BoundaryProblem(boundary);
  if (!problem.empty()) Fail(fileName, problem);
  return boundary;
}

TBoundary ReadBoundaryFile(const std::string& path) {
  const QString name = QString::fromStdString(path);
  const QFileInfo info(name);
  if (!info.exists()) Fail(path, "cannot open: no such file");
  // Tested before opening, since opening a pipe for reading can block until something writes to
  // it.
  if (!info.isFile()) Fail(path, "cannot open: not a regular file");
  if (info.size() > kMaxBoundaryFileBytes)
    Fail(path, "too large: " + std::to_string(info.size()) + " bytes (at most " +
                   std::to_string(kMaxBoundaryFileBytes) + ")");
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly))
    Fail(path, "cannot open: " + file.errorString().toStdString());
  // Asking for one byte over the limit reveals a file that grew after its size was checked.
  const QByteArray contents = file.read(kMaxBoundaryFileBytes + 1);
  if (contents.size() > kMaxBoundaryFileBytes) Fail(path, "too large");
  return ReadBoundaryText(std::string_view(contents.constData(), contents.size()), path);
}
