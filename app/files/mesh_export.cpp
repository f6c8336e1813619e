/*
 * Writes a run's mesh and contour map as one JSON object, composing the text by hand.
 * WriteMeshJson emits the keys in a fixed order, the array helpers add brackets and commas and
 * call back for each item, and the pieces gather in a TChunkWriter that passes them to the sink in
 * batches. The writer sends its remainder only when flushed, so Flush has to stay the last step.
 * MeshJson takes the same path with a sink that appends to a string.
 */
#include "app/files/mesh_export.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <vector>

namespace {

// 21 significant digits tell every 64-bit mantissa apart.
constexpr int kSignificantDigits = 21;
// Text is handed to the sink in pieces of about this size.
constexpr size_t kChunkSize = 1 << 16;

// Room for 21 digits, sign, point and exponent.
constexpr size_t kNumberRoom = 40;

std::string_view NumberText(long double value, char (&digits)[kNumberRoom]) {
  // The view returned points into the caller's array and is good only as long as that lives.
  // General format drops trailing zeros, so 0.5 stays "0.5".
  const std::to_chars_result result = std::to_chars(digits, digits + kNumberRoom, value,
                                                    std::chars_format::general, kSignificantDigits);
  assert(result.ec == std::errc());
  return std::string_view(digits, result.ptr - digits);
}

// Gathers text and passes it on whenever a chunk is full.
class TChunkWriter {
 public:
  // The sink is kept by reference and must outlive the writer. The extra 256 bytes leave room for
  // the piece that crosses the chunk limit.
  explicit TChunkWriter(const TTextSink& sink) : sink_(sink) { buffer_.reserve(kChunkSize + 256); }

  void Text(std::string_view text) {
    // Added before the size check, so a chunk may run past kChunkSize but a piece is never split
    // between two chunks.
    buffer_ += text;
    if (buffer_.size() >= kChunkSize) Flush();
  }
  void Number(long double value) {
    char digits[kNumberRoom];
    Text(NumberText(value, digits));
  }
  void Integer(int64_t value) {
    char digits[24];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    Text(std::string_view(digits, result.ptr - digits));
  }
  void Color(TColor color) {
    static constexpr char kHex[] = "0123456789abcdef";
    const uint32_t parts[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    char text[] = "\"#rrggbb\"";
    // Channel i fills places 2 + 2i and 3 + 2i, after the quote and '#'. A green of 200 (0xC8)
    // puts 'c' at 4 and '8' at 5.
    for (int i = 0; i < 3; ++i) {
      text[2 + 2 * i] = kHex[parts[i] >> 4];
      text[3 + 2 * i] = kHex[parts[i] & 0xF];
    }
    Text(text);
  }
  void Flush() {
    if (buffer_.empty()) return;
    // The sink sees a view of buffer_, which is cleared next, so it must copy what it wants to
    // keep.
    sink_(buffer_);
    buffer_.clear();
  }

 private:
  const TTextSink& sink_;
  std::string buffer_;
};

// "key": [item, item, ...] with writeItem(i) writing item i.
template <class WriteItem>
void WriteArray(TChunkWriter& out, std::string_view key, int32_t count, WriteItem writeItem,
                bool last = false) {
  out.Text("\"");
  out.Text(key);
  out.Text("\": [");
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) out.Text(", ");
    writeItem(i);
  }
  // JSON allows no comma after the final member, so just the object's last key passes last.
  out.Text(last ? "]\n" : "],\n");
}

void WriteElements(TChunkWriter& out, std::string_view key,
                   const std::vector<std::array<int32_t, 3>>& elements) {
  WriteArray(out, key, static_cast<int32_t>(elements.size()), [&](int32_t e) {
    out.Text("[");
    for (int32_t k = 0; k < 3; ++k) {
      if (k > 0) out.Text(", ");
      out.Integer(elements[e][k]);
    }
    out.Text("]");
  });
}

// The items of a vector, written by writeItem.
template <class T, class WriteItem>
void WriteVector(TChunkWriter& out, std::string_view key, const std::vector<T>& items,
                 WriteItem writeItem, bool last = false) {
  WriteArray(
      out, key, static_cast<int32_t>(items.size()), [&](int32_t i) { writeItem(items[i]); }, last);
}

}  // namespace

std::string JsonNumber(long double value) {
  char digits[kNumberRoom];
  return std::string(NumberText(value, digits));
}

void WriteMeshJson(const TPlotRun& run, const TTextSink& sink) {
  TChunkWriter out(sink);
  const TContourMap& map = *run.Map;
  // Values runs parallel to Nodes: item i of "nodes" takes its x and y from one and its value from
  // the other.
  assert(map.Values.size() == map.Nodes.size());

  out.Text("{\n");
  const long double extents[] = {run.MinX, run.MinY, run.MaxX, run.MaxY};
  WriteArray(out, "extents", 4, [&](int32_t i) { out.Number(extents[i]); });
  WriteElements(out, "triangles", run.Triangles);
  WriteVector(out, "levels", map.Levels, [&](long double level) { out.Number(level); });
  WriteVector(out, "colors", map.Colors, [&](TColor color) { out.Color(color); });
  WriteArray(out, "nodes", static_cast<int32_t>(map.Nodes.size()), [&](int32_t i) {
    out.Text("[");
    out.Number(map.Nodes[i].X);
    out.Text(", ");
    out.Number(map.Nodes[i].Y);
    out.Text(", ");
    out.Number(map.Values[i]);
    out.Text("]");
  });
  WriteElements(out, "elements", map.Elements);
  WriteVector(out, "bands", map.Bands, [&](int32_t band) { out.Integer(band); });
  WriteVector(
      out, "draw_order", map.DrawOrder, [&](int32_t element) { out.Integer(element); }, true);
  out.Text("}\n");
  out.Flush();
}

std::string MeshJson(const TPlotRun& run) {
  std::string text;
  WriteMeshJson(run, [&text](std::string_view chunk) { text += chunk; });
  return text;
}
