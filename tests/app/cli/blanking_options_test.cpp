// The blanking options on the command line: bad values and bad boundary
// files are usage errors naming them (exit 2, nothing written), the help
// lists the options, and a run with them writes a map that leaves the
// blanked parts out.
#include "app/cli/blanking_options.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"

namespace {

struct TResult {
  int Status;
  std::string Err;
};

// Runs the command line in this process with streams of its own, so Err holds the messages of this
// one run.
TResult Render(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunCommandLine(args, out, err);
  return {status, err.str()};
}

class BlankingOptions : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a directory.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  std::string Write(const char* name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(Path(name)) << text;
    return Path(name);
  }
  QTemporaryDir dir_;
};

TEST_F(BlankingOptions, RefusesBadValuesAndFilesNamingThem) {
  // The ring closes from 4,4 back to 0,0 and there crosses the edge from 4,0 to 0,4 at 2,2.
  const std::string crossing = Write("crossing.txt", "0,0\n4,0\n0,4\n4,4\n");
  const struct {
    std::vector<std::string> Args;
    std::string Named;
  } cases[] = {
      {{"--blank-longer-than", "abc"}, "bad --blank-longer-than 'abc'"},
      {{"--blank-longer-than", "-2"}, "'-2'"},
      {{"--blank-longer-than=0"}, "'0'"},
      {{"--blank-longer-than", "1e99999"}, "'1e99999'"},
      {{"--blank-longer-than"}, "needs a value"},
      {{"--fill-hull=yes"}, "takes no value"},
      {{"--boundary", Path("missing.geojson")}, "missing.geojson"},
      {{"--boundary", crossing}, "crossing.txt"},
      {{"--boundary", crossing}, "crosses itself"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.Args;
    // The output goes in front: behind a trailing --blank-longer-than it would be taken as the
    // missing value.
    args.insert(args.begin(), {"--output", Path("never.png")});
    const TResult result = Render(args);
    EXPECT_EQ(result.Status, kExitUsage) << c.Args[0];
    EXPECT_NE(result.Err.find(c.Named), std::string::npos) << result.Err;
  }
  // Checked once after the loop, this covers each of the refused runs.
  EXPECT_EQ(QDir(dir_.path()).entryList({"*.png"}, QDir::Files).size(), 0);
}

TEST_F(BlankingOptions, AreReadIntoTheRenderOptions) {
  const std::string square = Write("square.txt", "0,0\n1,0\n1,1\n0,1\n");
  const TRenderOptions options = ParseRenderArguments(
      {"--fill-hull", "--blank-longer-than=2.5", "--boundary", square, "--output", "p.png"});
  EXPECT_TRUE(options.Blanking.FillHull);
  // 2.5 has an exact binary form, so comparing for equality is sound.
  EXPECT_EQ(options.Blanking.LongerThan, 2.5L);
  ASSERT_NE(options.Blanking.Boundary, nullptr);
  // The square file holds a single ring.
  EXPECT_EQ(options.Blanking.Boundary->size(), 1u);
  // After "--" they are data file names.
  EXPECT_EQ(ParseRenderArguments({"--output", "p.png", "--", "--fill-hull"}).DataPath,
            "--fill-hull");
  // Without the flag the hull is not filled.
  EXPECT_FALSE(ParseRenderArguments({"--output", "p.png"}).Blanking.FillHull);
}

TEST(BlankingHelp, ListsTheOptions) {
  for (const char* option : {"--blank-longer-than L", "--boundary FILE", "--fill-hull"}) {
    // Both texts are searched, so an option added to the long help but not to the synopsis fails
    // here.
    EXPECT_NE(RenderUsage().find(option), std::string::npos) << option;
    EXPECT_NE(RenderSynopsis().find(option), std::string::npos) << option;
  }
}

TEST_F(BlankingOptions, ABoundaryBlanksTheMapOutsideIt) {
  // The default points' map, cut to its left half: the right half stays white.
  const std::string left = Write("left.txt", "-1000,-1000\n50,-1000\n50,1000\n-1000,1000\n");
  const TResult result =
      Render({"--boundary", left, "--size", "100x100", "--output", Path("plot.png")});
  ASSERT_EQ(result.Status, kExitSuccess) << result.Err;
  const QImage plot(QString::fromStdString(Path("plot.png")));
  ASSERT_EQ(plot.size(), QSize(100, 100));
  // Column 95 lies well right of the cut at the middle; the rows are sampled from 0 to 98 in steps
  // of 7.
  for (int y = 0; y < 100; y += 7) EXPECT_EQ(plot.pixelColor(95, y), QColor(Qt::white)) << y;
}

TEST_F(BlankingOptions, ABoundaryOutsideTheDataWarnsOfAnEmptyMap) {
  // The default points span 0 to 100 both ways, so this triangle meets them in no more than the
  // corner 100,100.
  const std::string far = Write("far.txt", "100,100\n101,100\n101,101\n");
  const TResult result = Render({"--boundary", far, "--output", Path("plot.png")});
  // An empty map is a warning, not a failure: the run still ends with success.
  EXPECT_EQ(result.Status, kExitSuccess);
  EXPECT_NE(result.Err.find("leaves nothing of the map"), std::string::npos) << result.Err;
}

}  // namespace
