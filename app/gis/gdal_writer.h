// A vector file GDAL writes into memory (its in-memory file system): one
// layer, its fields, then feature after feature; Finish() closes it and lists
// every file GDAL made for it (a shapefile's .shp, .shx, .dbf and .prj), for
// the program to stage beside the target. What goes in each field, and which
// format, the program decides (app/files/gis_export.h); this knows GDAL.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/gis/gis_plugin_api.h"

class TGdalWriter {
 public:
  // Creates the dataset and its layer; throws std::runtime_error
  // "<path>: cannot write: <reason>[: <GDAL's message>]" here and below.
  explicit TGdalWriter(const ContourplotGisLayerRequest& request);
  ~TGdalWriter();
  TGdalWriter(const TGdalWriter&) = delete;
  TGdalWriter& operator=(const TGdalWriter&) = delete;

  void AddFeature(const ContourplotGisFeature& feature);
  // The files, in name order; their bytes live as long as the writer.
  const std::vector<ContourplotGisFile>& Finish();

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};
