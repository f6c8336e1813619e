// Bands and draw order of the traced elements.
#include "contours/band_rules.h"
#include "contours/contours.h"

void TContours::AssignBands() {
  Bands = std::make_unique<TLongIntList>();
  const int32_t levelCount = LevelCount();
  auto levelAt = [&](int32_t k) { return Levels->Items(k); };
  for (int32_t e = 0; e < Mesh->ElementCount(); ++e) {
    const long double mean =
        ElementMean([&](int32_t k) { return Values->Items(Mesh->ElementNode(e, k)); });
    Bands->Add(ScanBand(mean, levelCount, levelAt));
  }
}

// One scan of Bands per band: elements by band, by index within a band.
void TContours::BuildDrawOrder() {
  DrawOrder = std::make_unique<TLongIntList>();
  for (int32_t band = 0; band < Colors->Count(); ++band)
    for (int32_t e = 0; e < Mesh->ElementCount(); ++e)
      if (Bands->Items(e) == band) DrawOrder->Add(e);
}
