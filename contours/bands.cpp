// Bands and draw order of the traced elements.
#include "contours/contours.h"

namespace {
// The extended value nearest to 1/3: the mean is the sum times this, which
// is not always the sum divided by 3.
constexpr long double kOneThird = 1.0L / 3;
}  // namespace

// Band of an element: the number of levels at or below the mean of its node
// values.
void TContours::AssignBands() {
  Bands = std::make_unique<TLongIntList>();
  const int32_t levelCount = LevelCount();
  const long double first = Levels->First();
  const long double last = Levels->Last();
  for (int32_t e = 0; e < Mesh->ElementCount(); ++e) {
    long double sum = 0.0L;
    for (int32_t k = 0; k < 3; ++k) sum = Values->Items(Mesh->ElementNode(e, k)) + sum;
    const long double mean = sum * kOneThird;

    int32_t band = 0;
    if (mean > last) band = levelCount;
    if (mean >= first && !(mean > last)) {
      band = levelCount;
      while (mean < Levels->Items(band - 1)) --band;
    }
    Bands->Add(band);
  }
}

// One scan of Bands per band: elements by band, by index within a band.
void TContours::BuildDrawOrder() {
  DrawOrder = std::make_unique<TLongIntList>();
  for (int32_t band = 0; band < Colors->Count(); ++band)
    for (int32_t e = 0; e < Mesh->ElementCount(); ++e)
      if (Bands->Items(e) == band) DrawOrder->Add(e);
}
