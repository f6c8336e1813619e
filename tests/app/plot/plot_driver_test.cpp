// The whole run, grid to pictures, without a window.
#include "app/plot/plot_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/files/data_file.h"
#include "app/plot/parse_number.h"
#include "app/plot/plot_limits.h"
#include "platform/float_errors.h"
#include "platform/message_pump.h"
#include "platform/run_progress.h"
#include "render/picture_sizes.h"

namespace {

TStringCells DefaultGrid() { return DefaultDataCells(); }

constexpr TPlotSize kPlotSize{kDefaultPlotWidth, kDefaultPlotHeight};
constexpr TPlotSize kKeySize{kKeyWidth, kKeyHeight};
constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kRed = RGB(255, 0, 0);

// Every run is checked on both engines.
class PlotDriver : public testing::TestWithParam<TEngine> {
 protected:
  TPlotRun Plot(const TGridCells& grid, std::string_view count) {
    return PlotContours(grid, count, kPlotSize, kKeySize, GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, PlotDriver, testing::Values(TEngine::Fast, TEngine::Reference),
                         [](const testing::TestParamInfo<TEngine>& engine) {
                           return engine.param == TEngine::Fast ? "Fast" : "Reference";
                         });

TEST_P(PlotDriver, DefaultDataPaintsTheSquareWithItsPeak) {
  TPlotRun run = Plot(DefaultGrid(), "9");
  platform::TBitmap& plot = *run.PlotBitmap;
  ASSERT_EQ(plot.Width(), 337);
  ASSERT_EQ(plot.Height(), 384);
  EXPECT_EQ(plot.Pixel(168, 192), kRed);  // the peak at the centre
  for (auto [x, y] : {std::pair{0, 0}, {336, 0}, {0, 383}, {336, 383}})
    EXPECT_EQ(plot.Pixel(x, y), kBlue) << x << "," << y;
  int white = 0;
  for (int32_t y = 0; y < plot.Height(); ++y)
    for (int32_t x = 0; x < plot.Width(); ++x) white += plot.Pixel(x, y) == kWhite;
  EXPECT_EQ(white, 0);          // the square fills the whole plot
  ASSERT_NE(run.Map, nullptr);  // kept for redrawing and exports
  EXPECT_EQ(run.MaxX, 100.0L);
}

TEST_P(PlotDriver, KeyHasTenBoxesOf27Rows) {
  TPlotRun run = Plot(DefaultGrid(), "9");
  platform::TBitmap& key = *run.KeyBitmap;
  ASSERT_EQ(key.Width(), 111);
  ASSERT_EQ(key.Height(), 271);
  EXPECT_EQ(key.Pixel(10, 0), kBlue);
  EXPECT_EQ(key.Pixel(10, 26), kBlue);
  EXPECT_EQ(key.Pixel(10, 27), RGB(28, 0, 227));
  EXPECT_EQ(key.Pixel(10, 269), kRed);
  for (int32_t x = 0; x < key.Width(); ++x) EXPECT_EQ(key.Pixel(x, 270), kWhite) << x;
}

TEST(PlotDriver, CountIsTruncatedTowardZero) {
  struct Case {
    const char* text;
    int32_t count;
  };
  for (const Case& c : {Case{"9", 9},
                        {"9.9", 9},
                        {"-0.5", 0},
                        {"1", 1},
                        {" 2147483647.9", 2147483647},
                        {"-2147483648", -2147483648}})
    EXPECT_EQ(ReadContourCount(c.text), c.count) << c.text;
}

TEST_P(PlotDriver, KeepsTheBuiltTrianglesAndTheContourMap) {
  TPlotRun run = Plot(DefaultGrid(), "9.9");
  ASSERT_NE(run.Map, nullptr);
  EXPECT_EQ(run.Map->LevelCount(), 9);
  EXPECT_EQ(run.Triangles.size(), 4u);  // the mesh as built from the grid
  EXPECT_EQ(run.Map->Elements.size(), 76u);
  EXPECT_EQ(run.Map->Nodes.size(), 77u);
}

TEST_P(PlotDriver, OneLevelGivesTwoBands) {
  TPlotRun run = Plot(DefaultGrid(), "1");
  EXPECT_EQ(run.Map->Levels.front(), 500.0L);
  EXPECT_EQ(run.KeyBitmap->Pixel(10, 0), kBlue);
  EXPECT_EQ(run.KeyBitmap->Pixel(10, 269), kRed);
}

TEST_P(PlotDriver, ErrorsReachTheCallerWithTheirMessages) {
  struct Case {
    const char* count;
    int emptiedRow;  // -1: keep the grid
    const char* message;
  };
  const Case cases[] = {
      {"abc", -1, "'abc' is not a valid floating point value"},
      {"", -1, "'' is not a valid floating point value"},
      {"0", -1, "Invalid floating point operation"},
      {"0.99", -1, "Invalid floating point operation"},
      {"3e9", -1, "Invalid floating point operation"},
      {"-3e9", -1, "Invalid floating point operation"},
      {"9", 3, "Invalid floating point operation"},  // rows 1 and 2 left: one Y
  };
  for (const Case& c : cases) {
    TStringCells grid = DefaultGrid();
    if (c.emptiedRow >= 0) grid.SetCells(0, c.emptiedRow, "");
    try {
      Plot(grid, c.count);
      ADD_FAILURE() << "no error for count '" << c.count << "'";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.message) << "count '" << c.count << "'";
    }
  }
}

TEST_P(PlotDriver, BadCellAndEmptyGridAreRefused) {
  TStringCells grid = DefaultGrid();
  grid.SetCells(2, 3, "1,5");
  EXPECT_THROW(Plot(grid, "9"), EConvertError);
  TStringCells empty(3, 100, 0, 1);
  EXPECT_THROW(Plot(empty, "9"), std::runtime_error);
}

TEST_P(PlotDriver, DataWithoutTrianglesDrawsAnEmptyPlotAndAFullKey) {
  TStringCells grid(3, 100, 0, 1);
  const char* const rows[][3] = {{"X", "Y", "Value"}, {"0", "0", "1"}, {"3", "7", "2"}};
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t col = 0; col < 3; ++col) grid.SetCells(col, row, rows[row][col]);
  TPlotRun run = Plot(grid, "9");
  EXPECT_EQ(run.PlotBitmap->Pixel(168, 192), kWhite);
  EXPECT_EQ(run.KeyBitmap->Pixel(10, 0), kBlue);
}

// Any count up to the 32-bit maximum either draws or is refused at once,
// with a message that names the limit, before the work starts. Each engine
// has its own limits: the reference's passes visit every element at every
// level, the fast engine's follow the cuts.
TEST_P(PlotDriver, ExtremeCountsFinishOrAreRefusedNamingTheLimit) {
  struct Case {
    TEngine engine;
    const char* count;
    const char* message;  // nullptr: draws
  } cases[] = {
      {TEngine::Reference, "2147483647", "Too many contour levels: 2147483647 (at most 1000000)"},
      {TEngine::Reference, "1000001", "Too many contour levels: 1000001 (at most 1000000)"},
      // Every level crosses all four triangles of the default data.
      {TEngine::Reference, "1000000",
       "Too many contour levels for this data: 1000000 (at most 1023 for these points and values)"},
      {TEngine::Reference, "20000",
       "Too many contour levels for this data: 20000 (at most 1023 for these points and values)"},
      {TEngine::Reference, "1000", nullptr},
      {TEngine::Fast, "2147483647", "Too many contour levels: 2147483647 (at most 1000000)"},
      {TEngine::Fast, "1000001", "Too many contour levels: 1000001 (at most 1000000)"},
      // Beside the peak each level adds two pieces a triangle: 800,004 elements.
      {TEngine::Fast, "100000", nullptr},
      {TEngine::Fast, "1000", nullptr},
  };
  for (const Case& c : cases) {
    if (c.engine != GetParam()) continue;
    try {
      TPlotRun run = Plot(DefaultGrid(), c.count);
      EXPECT_EQ(c.message, nullptr) << c.count;
      EXPECT_EQ(run.Map->LevelCount(), std::stoi(c.count));
    } catch (const EPlotLimitError& error) {
      ASSERT_NE(c.message, nullptr) << error.what();
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(PlotDriver, FastEngineTracesOneHundredThousandLevelsOnTheDefaultData) {
  TPlotRun run = PlotContours(DefaultGrid(), "100000", kPlotSize, kKeySize, TEngine::Fast);
  EXPECT_EQ(run.Map->Elements.size(), 4u * (2 * 100000 + 1));
  EXPECT_EQ(run.Map->LevelCount(), 100000);
  // Near the peak the bands are all but red.
  EXPECT_GE(GetRValue(run.PlotBitmap->Pixel(168, 192)), 250u);
}

// One triangle whose middle corner lies halfway: below it the pieces fan
// out, so the traced mesh grows with the square of the count and the fast
// engine refuses a million levels, naming the count it takes.
TEST(PlotDriver, FastEngineRefusesWorkBeyondItsLimit) {
  TStringCells grid(3, 100, 0, 1);
  const char* const rows[][3] = {
      {"X", "Y", "Value"}, {"0", "0", "0"}, {"100", "0", "1000"}, {"0", "100", "500"}};
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t col = 0; col < 3; ++col) grid.SetCells(col, row, rows[row][col]);
  // The limit follows the machine's memory; the count named is the largest
  // whose estimate stays within it.
  int32_t most = 0;
  try {
    PlotContours(grid, "1000000", kPlotSize, kKeySize, TEngine::Fast);
    ADD_FAILURE() << "not refused";
  } catch (const EPlotLimitError& error) {
    const std::string message = error.what();
    const std::string prefix = "Too many contour levels for this data: 1000000 (at most ";
    ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
    most = std::stoi(message.substr(prefix.size()));
    EXPECT_EQ(message, prefix + std::to_string(most) + " for these points and values)");
  }
  EXPECT_LE(EstimateContourWork({{0, 1, 2}}, {0, 1000, 500}, most, TTracing::OnlyCutElements)
                .TracedElements,
            MaxFastTracedElements());
  EXPECT_GT(EstimateContourWork({{0, 1, 2}}, {0, 1000, 500}, most + 1, TTracing::OnlyCutElements)
                .TracedElements,
            MaxFastTracedElements());
}

// Chosen levels are held to the same limits as counted ones: the same
// triangle with a level every 0.01 passes both engines' limits only where
// the count of even levels would.
TEST(PlotDriver, ChosenLevelsAreHeldToTheEnginesLimits) {
  const std::vector<std::array<int32_t, 3>> triangle = {{0, 1, 2}};
  const std::vector<long double> values = {0, 1000, 500};
  std::vector<long double> levels;
  for (int32_t k = 1; k < 100000; ++k) levels.push_back(k / 100.0L);
  for (const TTracing tracing : {TTracing::OnlyCutElements, TTracing::EveryElementPerLevel}) {
    const bool countPasses = [&] {
      try {
        CheckContourWork(triangle, values, static_cast<int32_t>(levels.size()), tracing);
        return true;
      } catch (const EPlotLimitError&) {
        return false;
      }
    }();
    if (countPasses) {
      EXPECT_NO_THROW(CheckContourLevels(triangle, values, levels, tracing));
    } else {
      EXPECT_THROW(CheckContourLevels(triangle, values, levels, tracing), EPlotLimitError);
    }
    EXPECT_NO_THROW(CheckContourLevels(triangle, values, {0.5L, 250.0L, 999.0L}, tracing));
  }
  // The reference cannot take them: its limits are far below.
  try {
    CheckContourLevels(triangle, values, levels, TTracing::EveryElementPerLevel);
    ADD_FAILURE() << "not refused";
  } catch (const EPlotLimitError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Too many contour levels for this data: 99999 levels (the traced map would pass "
              "this engine's limits)");
  }
  const std::vector<long double> tooMany(kMaxContourLevels + 1, 1.0L);
  EXPECT_THROW(CheckContourLevels(triangle, values, tooMany, TTracing::OnlyCutElements),
               EPlotLimitError);
}

// What a run of two million points traces at 9 or 50 levels (some 4
// million triangles, most crossed by no level) is far within the fast
// engine's limit.
TEST(PlotDriver, FastEngineTakesMillionsOfPoints) {
  constexpr int32_t kSide = 1415;
  std::vector<long double> values;
  values.reserve(static_cast<size_t>(kSide) * kSide);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x)
      values.push_back(std::sin(x * 0.01L) * std::cos(y * 0.013L) * 100 + x * 0.01L);
  std::vector<std::array<int32_t, 3>> triangles;
  triangles.reserve(2 * static_cast<size_t>(kSide - 1) * (kSide - 1));
  for (int32_t y = 0; y + 1 < kSide; ++y)
    for (int32_t x = 0; x + 1 < kSide; ++x) {
      const int32_t corner = y * kSide + x;
      triangles.push_back({corner, corner + 1, corner + kSide + 1});
      triangles.push_back({corner, corner + kSide + 1, corner + kSide});
    }
  for (int32_t count : {9, 50}) {
    SCOPED_TRACE(count);
    EXPECT_NO_THROW(CheckContourWork(triangles, values, count, TTracing::OnlyCutElements));
    const TContourWork work =
        EstimateContourWork(triangles, values, count, TTracing::OnlyCutElements);
    EXPECT_LT(work.TracedElements, 2 * static_cast<int64_t>(triangles.size()));
  }
}

// The estimate is an upper bound of what tracing makes, on data whose
// triangles are crossed by few levels each and on data crossed by all.
TEST_P(PlotDriver, LimitsEstimateBoundsTheTracedMesh) {
  const TTracing tracing =
      GetParam() == TEngine::Fast ? TTracing::OnlyCutElements : TTracing::EveryElementPerLevel;
  for (const char* values :
       {"0 1 0 1 2 3 1 0 2 5 9 1 0 0 4 7", "0 100 0 100 0 100 0 100 0 100 0 100 0 100 0 100"}) {
    TStringCells grid(3, 17, 0, 1);
    std::istringstream read(values);
    for (int32_t row = 1; row <= 16; ++row) {
      std::string value;
      read >> value;
      grid.SetCells(0, row, std::to_string((row - 1) % 4 * 10 + (row - 1) / 4));
      grid.SetCells(1, row, std::to_string((row - 1) / 4 * 10 + (row - 1) % 3));
      grid.SetCells(2, row, value);
    }
    for (int32_t count : {1, 7, 50}) {
      TPlotRun run = Plot(grid, std::to_string(count));
      const std::vector<long double> pointValues(run.Map->Values.begin(),
                                                 run.Map->Values.begin() + 16);
      const TContourWork work = EstimateContourWork(run.Triangles, pointValues, count, tracing);
      EXPECT_LE(static_cast<int64_t>(run.Map->Elements.size()), work.TracedElements)
          << values << ", " << count;
      EXPECT_GT(work.Crossings, 0);
    }
  }
}

// The window's grid is live: while the run reads it, a pump must leave the
// user's input queued, so no edit lands halfway through the rows; from the
// triangulation on the input is handled again. The pumps come often enough to
// keep the window painting during the read.
TEST(PlotDriver, ReadingTheGridHoldsTheUsersInputAndOnlyThen) {
  static int heldPumps, freePumps, heldOutsideReading;
  heldPumps = freePumps = heldOutsideReading = 0;
  const platform::MessagePump previous = platform::SetMessagePump([] {
    const bool reading = platform::CurrentProgress().Stage == platform::RunStage::Reading;
    const bool held = platform::InputHeld();
    heldPumps += held;
    freePumps += !held;
    heldOutsideReading += held && !reading;
  });
  TStringCells grid(3, 5001, 0, 1);
  for (int32_t row = 1; row <= 5000; ++row) {
    grid.SetCells(0, row, std::to_string(row % 71));
    grid.SetCells(1, row, std::to_string(row / 71) + "." + std::to_string(row % 7));
    grid.SetCells(2, row, std::to_string(row % 13));
  }
  PlotContours(grid, "5", kPlotSize, kKeySize, TEngine::Fast);
  platform::SetMessagePump(previous);
  EXPECT_GE(heldPumps, 4);  // one per 1024 rows at least
  EXPECT_EQ(heldOutsideReading, 0);
  EXPECT_GT(freePumps, 0);
  EXPECT_FALSE(platform::InputHeld());
}

}  // namespace
