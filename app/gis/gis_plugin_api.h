// The GIS plugin's entry points: the one part of the program that links GDAL
// is a module of its own (contourplot-gis.so), loaded on the first GIS file
// read or written (app/files/gis_plugin.h), so that runs without one never
// load GDAL and the ~150 libraries under it.
//
// Only C crosses between the program and the plugin: no exception, no C++
// object. A call that fails returns its kind and a message the plugin made
// (given back with FreeText); texts it returns are its own too. The program
// and the plugin are built together; Version changes with any change here.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define CONTOURPLOT_GIS_API_VERSION 1
// The one symbol the plugin exports: const ContourplotGisApi* (void).
#define CONTOURPLOT_GIS_ENTRY "ContourplotGisEntry"

extern "C" {

// What a call gives back.
enum ContourplotGisStatus : int32_t {
  kGisOk = 0,
  kGisFailed = 1,       // *error says why
  kGisOutOfMemory = 2,  // no message
};

enum ContourplotGisFieldType : int32_t { kGisInteger, kGisReal, kGisString };
enum ContourplotGisGeometry : int32_t { kGisPolygon, kGisLineString };

struct ContourplotGisField {
  const char* Name;
  ContourplotGisFieldType Type;
};

// A field's value; the member of the field's type is read.
struct ContourplotGisValue {
  int32_t IsNull;
  int64_t Integer;
  double Real;
  const char* Text;
};

// The vector file to write: one layer of one geometry, in the CRS given as
// WKT ("" for none), its fields in order.
struct ContourplotGisLayerRequest {
  const char* Path;    // the target: its name is kept, messages name it
  const char* Driver;  // GDAL's name for the format
  const char* LayerName;
  ContourplotGisGeometry Geometry;
  const char* CrsWkt;
  int32_t ToLonLat;        // reproject into longitude/latitude (KML)
  int32_t FieldsOptional;  // a field the format refuses is left out (DXF)
  const ContourplotGisField* Fields;
  size_t FieldCount;
};

// One feature: a value per field, and its geometry as parts (a polygon's
// rings, closed; a line's one run) of points x0, y0, x1, y1, ... one after
// another, PartEnds[i] the point count up to the end of part i.
struct ContourplotGisFeature {
  const ContourplotGisValue* Values;
  const char* Layer;  // the "Layer" field of CAD formats, where there is one
  const char* Style;  // an OGR style string, or NULL
  const double* Xy;
  const size_t* PartEnds;
  size_t PartCount;
};

// A file the writer made: its name beside the target, and its bytes.
struct ContourplotGisFile {
  const char* Name;
  const unsigned char* Bytes;
  size_t Size;
};

struct ContourplotGisWriter;

struct ContourplotGisApi {
  uint32_t Version;
  // The WKT of a CRS given as "EPSG:n", WKT or PROJ text.
  ContourplotGisStatus (*CrsWkt)(const char* text, char** wkt, char** error);
  // A point layer as the text of a data file, and the layer's CRS as WKT
  // (gis_points.h); layer and valueField "" choose by themselves.
  ContourplotGisStatus (*ReadPoints)(const char* path, const char* layer, const char* valueField,
                                     char** text, char** crsWkt, char** error);
  // A writer held in memory: opened, fed features, finished, closed.
  ContourplotGisStatus (*OpenWriter)(const ContourplotGisLayerRequest* request,
                                     ContourplotGisWriter** writer, char** error);
  ContourplotGisStatus (*AddFeature)(ContourplotGisWriter* writer,
                                     const ContourplotGisFeature* feature, char** error);
  // Completes the files; *files (in name order) live until CloseWriter.
  ContourplotGisStatus (*FinishWriter)(ContourplotGisWriter* writer,
                                       const ContourplotGisFile** files, size_t* count,
                                       char** error);
  void (*CloseWriter)(ContourplotGisWriter* writer);
  void (*FreeText)(char* text);
};

}  // extern "C"
