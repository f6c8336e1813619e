// The plugin's table of entry points (gis_plugin_api.h): each one runs the
// C++ underneath with GDAL's messages kept quiet, and turns whatever it
// throws into a status and a message, so that nothing is thrown across.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "app/gis/gdal_points.h"
#include "app/gis/gdal_session.h"
#include "app/gis/gdal_writer.h"
#include "app/gis/gis_plugin_api.h"

// The handle that C callers see only as a pointer. TGdalWriter can be neither copied nor moved, so
// OpenWriter builds it in place inside the optional.
struct ContourplotGisWriter {
  std::optional<TGdalWriter> Writer;
};

namespace {

// A copy the program gives back with FreeText; throws std::bad_alloc.
char* CopyText(const std::string& text) {
  // malloc matches the free in FreeText; the extra byte is the closing zero.
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Maps the outcome of body to a status: bad_alloc gives kGisOutOfMemory, another std::exception
// gives kGisFailed with a copy of its message. *error is cleared first, so it is non-null only
// with kGisFailed. As the function is noexcept, body must throw only types derived from
// std::exception.
template <typename Body>
ContourplotGisStatus Guarded(char** error, Body&& body) noexcept {
  *error = nullptr;
  try {
    TGdalErrors quiet;
    body();
    return kGisOk;
  } catch (const std::bad_alloc&) {
    return kGisOutOfMemory;
  } catch (const std::exception& failure) {
    *error = static_cast<char*>(std::malloc(std::strlen(failure.what()) + 1));
    if (!*error) return kGisOutOfMemory;
    std::strcpy(*error, failure.what());
    return kGisFailed;
  }
}

ContourplotGisStatus CrsWkt(const char* text, char** wkt, char** error) {
  return Guarded(error, [&] { *wkt = CopyText(GdalCrsWkt(text)); });
}

ContourplotGisStatus ReadPoints(const char* path, const char* layer, const char* valueField,
                                char** text, char** crsWkt, char** error) {
  return Guarded(error, [&] {
    const TGdalPoints points = ReadGdalPoints(path, layer, valueField);
    // Held by a smart pointer because the second copy may throw. The outputs are set only once
    // both copies exist, so a failure leaks nothing and leaves them untouched.
    std::unique_ptr<char, decltype(&std::free)> crs(CopyText(points.CrsWkt), &std::free);
    *text = CopyText(points.Text);
    *crsWkt = crs.release();
  });
}

ContourplotGisStatus OpenWriter(const ContourplotGisLayerRequest* request,
                                ContourplotGisWriter** writer, char** error) {
  return Guarded(error, [&] {
    // If building the writer throws, the handle is freed here and *writer is not set.
    auto opened = std::make_unique<ContourplotGisWriter>();
    opened->Writer.emplace(*request);
    *writer = opened.release();
  });
}

ContourplotGisStatus AddFeature(ContourplotGisWriter* writer, const ContourplotGisFeature* feature,
                                char** error) {
  return Guarded(error, [&] { writer->Writer->AddFeature(*feature); });
}

ContourplotGisStatus FinishWriter(ContourplotGisWriter* writer, const ContourplotGisFile** files,
                                  size_t* count, char** error) {
  return Guarded(error, [&] {
    // Must stay a reference: *files points into the writer's own vector, and a copy would be gone
    // on return.
    const auto& made = writer->Writer->Finish();
    *files = made.data();
    *count = made.size();
  });
}

void CloseWriter(ContourplotGisWriter* writer) {
  // Closing an unfinished writer also closes its dataset, which can still raise GDAL errors.
  TGdalErrors quiet;
  delete writer;
}

void FreeText(char* text) { std::free(text); }

// Filled by position, so the order must follow the fields of ContourplotGisApi.
constexpr ContourplotGisApi kApi = {
    CONTOURPLOT_GIS_API_VERSION,
    CrsWkt,
    ReadPoints,
    OpenWriter,
    AddFeature,
    FinishWriter,
    CloseWriter,
    FreeText,
};

}  // namespace

// C linkage keeps the name unmangled, so it can be looked up as CONTOURPLOT_GIS_ENTRY, and the
// attribute exports it even when symbols are hidden by default. The table is static and lasts as
// long as the module is loaded.
extern "C" __attribute__((visibility("default"))) const ContourplotGisApi* ContourplotGisEntry() {
  return &kApi;
}
