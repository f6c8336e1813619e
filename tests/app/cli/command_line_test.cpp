/*
 * Tests the render command from its arguments to the files it writes. Most tests call
 * RunCommandLine in this process through Render, which captures the exit status and both streams,
 * and then read the pictures or the mesh export back from a temporary directory. The parser is
 * also tested alone through ParseRenderArguments. One test starts the built program as a child
 * process, because it lowers a limit that would otherwise hold for the test program itself. The
 * statuses tell two kinds of failure apart: kExitUsage for arguments refused up front,
 * kExitFailure for a run that went wrong.
 */
#include "app/cli/command_line.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/files/mesh_export.h"
#include "platform/processor_count.h"

namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

// The streams are new for each call, so out and err hold what this run wrote and can be compared
// whole.
Result Render(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty directory, which
// QTemporaryDir removes at the end.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // Hidden names are listed too, so a leftover temporary file with a leading dot would be noticed.
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir dir_;
};

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST_F(CommandLine, DrawsTheDefaultPointsAndExportsTheirMesh) {
  const Result result = Render(
      {"--output", Path("plot.png"), "--key", Path("key.png"), "--export-mesh", Path("mesh.json")});
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  // A plain successful run is silent on the error stream.
  EXPECT_EQ(result.err, "");

  const QImage plot(QString::fromStdString(Path("plot.png")));
  ASSERT_EQ(plot.size(), QSize(337, 384));
  // Pixel 168,192 is the middle of 337 x 384, where the centre point lies.
  EXPECT_EQ(Pixel(plot, 168, 192), QColor(Qt::red));  // the peak
  // The corner pixels are in the lowest band, which has the first colour.
  for (const auto& [x, y] : {std::pair{0, 0}, {336, 0}, {0, 383}, {336, 383}})
    EXPECT_EQ(Pixel(plot, x, y), QColor(Qt::blue)) << x << "," << y;

  const QImage key(QString::fromStdString(Path("key.png")));
  EXPECT_EQ(key.size(), QSize(111, 271));

  QFile file(QString::fromStdString(Path("mesh.json")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  QJsonParseError error;
  const QJsonObject json = QJsonDocument::fromJson(text, &error).object();
  // A failed parse yields an empty object, so this stops the test before the checks below report
  // misleading differences.
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();

  EXPECT_EQ(json["extents"].toArray(), QJsonArray({0, 0, 100, 100}));
  // Node 4 is the centre point; each of the four triangles joins it to one side of the square.
  EXPECT_EQ(json["triangles"].toArray(), QJsonArray({QJsonArray{3, 0, 4}, QJsonArray{0, 1, 4},
                                                     QJsonArray{1, 2, 4}, QJsonArray{2, 3, 4}}));
  QJsonArray levels = json["levels"].toArray();
  ASSERT_EQ(levels.size(), 9);
  // Nine levels divide 0 to 1000 into ten steps of 100, so the levels run from 100 to 900 and
  // there are ten colours.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(levels[i].toDouble(), 100.0 * (i + 1));
  const QJsonArray colors = json["colors"].toArray();
  ASSERT_EQ(colors.size(), 10);
  EXPECT_EQ(colors.first().toString(), "#0000ff");
  EXPECT_EQ(colors.last().toString(), "#ff0000");
  EXPECT_EQ(json["nodes"].toArray().size(), 77);
  EXPECT_EQ(json["nodes"].toArray()[4].toArray(), QJsonArray({50, 50, 1000}));
  // The bands and the draw order must match the elements in number.
  EXPECT_EQ(json["elements"].toArray().size(), 76);
  EXPECT_EQ(json["bands"].toArray().size(), 76);
  EXPECT_EQ(json["draw_order"].toArray().size(), 76);

  // The numbers as written carry the full 80-bit value.
  const std::string raw = text.toStdString();
  // Finds the first bracket behind the "levels" name and steps past it, so that the number itself
  // is read from the text and not through JSON's doubles.
  const size_t firstLevel = raw.find('[', raw.find("\"levels\"")) + 1;
  EXPECT_EQ(std::strtold(raw.c_str() + firstLevel, nullptr), 100.0L);
}

TEST_F(CommandLine, EachPictureOptionWritesTheFormatOfItsEnding) {
  // What each option draws, by the PNG's size; SVG and PDF by their start.
  struct Case {
    const char* option;
    QSize size;  // of the default 337 x 384 map, the 111 x 271 key, or both
  } cases[] = {{"--output", {337, 384}}, {"--key", {111, 271}}, {"--picture", {337 + 113, 384}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // The same option is given twice; a.png must not appear, and the upper-case ending must be
    // accepted.
    const Result result = Render({c.option, Path("a.png"), c.option, Path("b.SVG")});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;  // the last of a repeated option counts
    EXPECT_EQ(Files(), QStringList({"b.SVG"}));
    ASSERT_EQ(Render({c.option, Path("a.png")}).status, kExitSuccess);
    ASSERT_EQ(Render({c.option, Path("c.pdf")}).status, kExitSuccess);
    EXPECT_EQ(QImage(QString::fromStdString(Path("a.png"))).size(), c.size);
    // Returns the first 64 bytes, or nothing when the file cannot be opened, which makes the
    // checks below fail.
    auto start = [this](const char* name) {
      QFile file(QString::fromStdString(Path(name)));
      return file.open(QIODevice::ReadOnly) ? file.read(64) : QByteArray();
    };
    EXPECT_TRUE(start("b.SVG").contains("<svg")) << start("b.SVG").toStdString();
    EXPECT_TRUE(start("c.pdf").startsWith("%PDF-"));
    // Cleared for the next option, whose first check compares the whole directory listing.
    for (const char* name : {"a.png", "b.SVG", "c.pdf"})
      QFile::remove(QString::fromStdString(Path(name)));
  }
}

// The classic picture: the map at the top left and the fixed key inside its
// bevel beside it, on white, as --output and --key draw them.
TEST_F(CommandLine, APictureWithoutMapOptionsIsTheMapAndTheKeySideBySide) {
  std::ofstream(Path("points.txt"))
      << "Easting,Northing,Height\n0,0,0\n30,0,5\n30,20,9\n0,20,2\n15,10,7\n";
  // The sizes cover a map taller than the key, and one lower than it: 200x40 gives a picture of
  // 313 x 273.
  for (const char* size : {"337x384", "60x500", "200x40"}) {
    SCOPED_TRACE(size);
    const Result result =
        Render({Path("points.txt"), "--size", size, "--picture", Path("picture.png"), "--output",
                Path("map.png"), "--key", Path("key.png")});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // The three images are brought to one pixel format, since images of different formats do not
    // compare equal.
    const QImage picture =
        QImage(QString::fromStdString(Path("picture.png"))).convertToFormat(QImage::Format_RGB32);
    const QImage map =
        QImage(QString::fromStdString(Path("map.png"))).convertToFormat(QImage::Format_RGB32);
    const QImage key =
        QImage(QString::fromStdString(Path("key.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(map.width() + 113, std::max(map.height(), 273)));
    // The expected picture is put together from the separately written map and key, so the test
    // needs no stored image.
    QImage expected(picture.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      QPainter painter(&expected);
      painter.drawImage(0, 0, map);
      // The key starts one pixel right of the map and one pixel down, leaving room for its bevel.
      painter.drawImage(map.width() + 1, 1, key);
    }
    EXPECT_EQ(picture, expected);
    // 96 dpi is 96 / 0.0254 = 3779.5 dots per metre, recorded as 3780.
    EXPECT_EQ(picture.dotsPerMeterX(), 3780);
  }
}

// Each option of the publishable picture changes it; none of them crashes
// on data that gives no map.
TEST_F(CommandLine, EachPictureOptionChangesThePicture) {
  std::ofstream(Path("points.txt"))
      << "Easting,Northing,Height\n0,0,0\n30,0,5\n30,20,9\n0,20,2\n15,10,7\n";
  // Draws the same points with some more options. It returns a value, so it uses EXPECT: a fatal
  // ASSERT needs a function returning void.
  auto draw = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {Path("points.txt"), "--picture", Path("p.png")};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result result = Render(args);
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    return QImage(QString::fromStdString(Path("p.png"))).convertToFormat(QImage::Format_RGB32);
  };
  // The picture without further options is the one the others are compared with.
  const QImage classic = draw({});
  // The last entry pairs the default aspect with units, so there the units alone must make the
  // difference.
  const std::vector<std::vector<std::string>> options = {
      {"--aspect", "equal"}, {"--axes"},
      {"--xlabel", "E (m)"}, {"--ylabel", "N (m)"},
      {"--title", "Survey"}, {"--units", "Height (m)"},
      {"--dpi", "200"},      {"--aspect=fill", "--units=m"}};
  for (const auto& option : options) {
    SCOPED_TRACE(option[0]);
    EXPECT_NE(draw(option), classic);
  }
  EXPECT_EQ(draw({"--aspect", "fill"}), classic);  // the default changes nothing
  // Points on one line: no triangles, still a picture.
  std::ofstream(Path("line.txt")) << "0 0 1\n1 1 2\n2 2 3\n";
  // The three endings take the empty map through the image and both vector formats, with axes,
  // title and units still to be drawn.
  for (const char* format : {"l.png", "l.svg", "l.pdf"}) {
    const Result result = Render({Path("line.txt"), "--axes", "--aspect", "equal", "--title", "T",
                                  "--units", "u", "--picture", Path(format)});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
  }
}

TEST_F(CommandLine, APrintResolutionScalesThePixelsAndIsRecorded) {
  const Result result =
      Render({"--dpi", "300", "--output", Path("map.png"), "--picture", Path("picture.png")});
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  for (const char* name : {"map.png", "picture.png"}) {
    SCOPED_TRACE(name);
    const QImage image(QString::fromStdString(Path(name)));
    // PNG stores whole dots per metre: 300 dpi becomes 11811, and 11811 x 0.0254 = 299.9994, so
    // the value is rounded before comparing.
    EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), 300);
    EXPECT_EQ(std::lround(image.dotsPerMeterY() * 0.0254), 300);
    EXPECT_EQ(image.height(), 1200);  // 384 x 300 / 96
  }
  // The exact width is 1053.125 pixels, rounded to 1053.
  EXPECT_EQ(QImage(QString::fromStdString(Path("map.png"))).width(), 1053);  // 337 x 300 / 96
  // The map keeps its colours at every resolution: the peak in the middle.
  const QImage map(QString::fromStdString(Path("map.png")));
  // 526,600 is the middle of 1053 x 1200, the same place as 168,192 at the default size.
  EXPECT_EQ(Pixel(map, 526, 600), QColor(Qt::red));
  EXPECT_EQ(Pixel(map, 2, 2), QColor(Qt::blue));
}

TEST_F(CommandLine, APrintResolutionKeepsThePdfsSizeOnPaper) {
  // The page's width and height in points.
  auto pageOf = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--output", Path("m.pdf")};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(Render(args).status, kExitSuccess);
    QFile file(QString::fromStdString(Path("m.pdf")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const qsizetype at = text.indexOf("/MediaBox [");
    EXPECT_GE(at, 0);
    // The searched text is 11 characters long, so at + 11 is just behind the bracket, where the
    // four numbers begin.
    std::istringstream box(text.mid(at + 11, 64).toStdString());
    double left = -1, top = -1, width = 0, height = 0;
    box >> left >> top >> width >> height;
    return std::pair{width, height};
  };
  // 337 x 384 pixels at 96 dpi are 252.75 x 288 points.
  for (const char* dpi : {"96", "300", "1200"}) {
    SCOPED_TRACE(dpi);
    const auto [width, height] = pageOf({"--dpi", dpi});
    // A page rounded to 253 points is 0.25 off, within the tolerance.
    EXPECT_NEAR(width, 252.75, 0.5);  // whole points
    EXPECT_NEAR(height, 288, 0.5);
  }
}

TEST(RunCommandLine, RefusesBadPictureOptionsNamingThem) {
  // The case with --size is refused for the product of both: 800 pixels at 2400 dpi would be 800 x
  // 2400 / 96 = 20000 wide, above the 16384 that --size allows.
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--aspect", "square"}, "'square'"},
      {{"--dpi", "0"}, "'0'"},
      {{"--dpi", "72dpi"}, "'72dpi'"},
      {{"--dpi", "9999"}, "'9999'"},
      {{"--dpi", "2400", "--size", "800x600"}, "bad --dpi '2400'"},
      {{"--axes=yes"}, "--axes"},
      {{"--title"}, "--title needs a value"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // The picture option goes in front so that a trailing --title really has no value behind it.
    args.insert(args.begin(), {"--picture", "never.png"});
    const Result result = Render(args);
    EXPECT_EQ(result.status, kExitUsage) << c.args[0];
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    // This test has no temporary directory; the name is relative, so the file would appear in the
    // working directory.
    EXPECT_FALSE(QFile::exists("never.png"));
  }
}

TEST_F(CommandLine, AxesAreTitledWithTheDataColumns) {
  std::ofstream(Path("points.txt")) << "Easting,Northing,Height\n0,0,0\n30,0,5\n30,20,9\n0,20,2\n";
  // The same four points without a header, so a difference between the pictures comes from the
  // axis titles.
  std::ofstream(Path("plain.txt")) << "0,0,0\n30,0,5\n30,20,9\n0,20,2\n";
  auto draw = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--axes", "--output", Path("p.png")});
    const Result result = Render(args);
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    return QImage(QString::fromStdString(Path("p.png"))).convertToFormat(QImage::Format_RGB32);
  };
  const QImage headed = draw({Path("points.txt")});
  EXPECT_NE(headed, draw({Path("plain.txt")}));  // "Easting" is not "X"
  // Giving the header's words by hand must lead to the same picture as reading them from the file.
  EXPECT_EQ(headed, draw({Path("plain.txt"), "--xlabel", "Easting", "--ylabel", "Northing"}));
  // Choosing the columns by position still takes the titles from the header.
  EXPECT_EQ(headed, draw({Path("points.txt"), "--columns", "1,2,3"}));
}

TEST_F(CommandLine, APictureNameWithoutAKnownEndingIsAUsageError) {
  for (const char* option : {"--output", "--key", "--picture"}) {
    // The last ending decides, so map.png.txt is refused, and so are a name without a dot and one
    // that ends in it.
    for (const char* name : {"map.jpg", "map", "map.png.txt", "map."}) {
      // The mesh is asked for under a good name, to show that the refusal comes before the first
      // file is written.
      const Result result = Render({option, Path(name), "--export-mesh", Path("mesh.json")});
      EXPECT_EQ(result.status, kExitUsage) << option << ' ' << name;
      EXPECT_NE(result.err.find(std::string(option) + " '" + Path(name) +
                                "': the name must end in .png, .svg or .pdf"),
                std::string::npos)
          << result.err;
      EXPECT_TRUE(Files().isEmpty()) << option << ' ' << name;  // nothing written, the mesh neither
    }
  }
}

TEST_F(CommandLine, ReadsADataFileAndTheLevelsAndSize) {
  // A square of 0 .. 2 whose values rise to the right: one level at 1.
  std::ofstream(Path("points.txt")) << "X;Y;Value\n0;0;0\n2;0;2\n\n2;2;2\n0;2;0\n";
  // 1.7 levels are cut down to 1, not rounded up to 2; the mesh check below confirms the single
  // level.
  const Result result = Render({Path("points.txt"), "--levels=1.7", "--size", "40x20", "--output",
                                Path("plot.png"), "--export-mesh", Path("mesh.json")});
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  const QImage plot(QString::fromStdString(Path("plot.png")));
  ASSERT_EQ(plot.size(), QSize(40, 20));
  // Column 2 of 40 stands for a value of about 0.1 and column 37 for about 1.9, on either side of
  // the level 1.
  EXPECT_EQ(Pixel(plot, 2, 10), QColor(Qt::blue));
  EXPECT_EQ(Pixel(plot, 37, 10), QColor(Qt::red));

  QFile file(QString::fromStdString(Path("mesh.json")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
  EXPECT_EQ(json["levels"].toArray(), QJsonArray({1}));
  EXPECT_EQ(json["extents"].toArray(), QJsonArray({0, 0, 2, 2}));
}

// Each level rule puts its levels in the run; the mesh export records them.
TEST_F(CommandLine, LevelRulesChooseTheLevelsTheMeshExportRecords) {
  // Values from -120 to 130 rising to the right.
  std::ofstream(Path("points.txt")) << "X Y Value\n0 0 -120\n10 0 130\n10 10 130\n0 10 -120\n";
  // Levels lie strictly between the lowest and highest value: steps of 100 from -70 give -70 and
  // 30, while 130 is the maximum itself and is left out. A range of 0:40 with 3 levels is cut into
  // four steps of 10.
  const struct {
    std::vector<std::string> rule;
    QJsonArray levels;
  } cases[] = {
      {{"--interval", "50"}, {-100, -50, 0, 50, 100}},
      {{"--interval=100", "--base", "-70"}, {-70, 30}},
      {{"--levels-nice", "3"}, {-100, 0, 100}},
      {{"--levels-at", "-5,0.5,20"}, {-5, 0.5, 20}},
      {{"--range", "0:40", "--levels", "3"}, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule[0]);
    std::vector<std::string> args = {Path("points.txt"), "--export-mesh", Path("mesh.json")};
    // The rule is appended to arguments that are otherwise the same, so the recorded levels depend
    // on it alone.
    args.insert(args.end(), c.rule.begin(), c.rule.end());
    const Result result = Render(args);
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    QFile file(QString::fromStdString(Path("mesh.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(json["levels"].toArray(), c.levels);
  }
}

// A colour map colours the bands from its first colour to its last.
TEST_F(CommandLine, AColourMapColoursTheBands) {
  // With one level there are two bands, which take the first and the last colour of the map.
  std::ofstream(Path("points.txt")) << "X;Y;Value\n0;0;0\n2;0;2\n2;2;2\n0;2;0\n";
  for (const bool reverse : {false, true}) {
    std::vector<std::string> args = {Path("points.txt"), "--levels",   "1",
                                     "--size",           "40x20",      "--output",
                                     Path("p.png"),      "--colormap", "viridis"};
    // Reversing must swap the two ends and nothing else about the run.
    if (reverse) args.push_back("--reverse");
    const Result result = Render(args);
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    const QImage plot(QString::fromStdString(Path("p.png")));
    // The expected end colours of viridis, as red, green and blue.
    const QColor first(0x44, 0x01, 0x54), last(0xfd, 0xe7, 0x25);
    EXPECT_EQ(Pixel(plot, 2, 10), reverse ? last : first);
    EXPECT_EQ(Pixel(plot, 37, 10), reverse ? first : last);
  }
}

// Bad level rules and unknown colour maps are usage errors naming the text.
TEST(RunCommandLine, RefusesBadLevelRulesAndColourMapsNamingThem) {
  // The unknown colour map is checked by the list of known names in the message, the two rules
  // given together by the advice to choose one.
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--interval", "-5"}, "'-5'"},
      {{"--interval", "abc"}, "'abc'"},
      {{"--levels-at", "1,x,3"}, "x"},
      {{"--levels-at", "3,2"}, "3,2"},
      {{"--range", "5:1"}, "5"},
      {{"--levels-nice", "0"}, "'0'"},
      {{"--colormap", "jet"}, "viridis, cividis, magma, terrain, grey or rdbu"},
      {{"--interval", "5", "--levels-at", "1"}, "give one of them"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // Here the output may come last, because each option in the cases has its value.
    args.insert(args.end(), {"--output", "never.png"});
    const Result result = Render(args);
    EXPECT_EQ(result.status, kExitUsage) << c.args[0];
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    // The synopsis must follow the message.
    EXPECT_NE(result.err.find("Usage: contourplot render"), std::string::npos) << result.err;
  }
}

TEST_F(CommandLine, ReadsDecimalCommasDetectedOrAsked) {
  // The same square as above, written with decimal commas.
  std::ofstream(Path("comma.txt")) << "X;Y;Value\n0;0;0\n2,0;0;2,0\n2;2;2\n0;2;0\n";
  // The first pass gives no option and relies on detection, the second asks for decimal commas.
  for (const std::vector<std::string>& mark : {std::vector<std::string>{}, {"--decimal-comma"}}) {
    std::vector<std::string> args = {Path("comma.txt"), "--levels=1", "--size=40x20", "--output",
                                     Path("plot.png")};
    args.insert(args.end(), mark.begin(), mark.end());
    const Result result = Render(args);
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // Column 37 is red only if 2,0 was read as the value 2, above the level 1.
    EXPECT_EQ(Pixel(QImage(QString::fromStdString(Path("plot.png"))), 37, 10), QColor(Qt::red));
  }
  const Result pointOnly =
      Render({Path("comma.txt"), "--decimal-point", "--output", Path("plot.png")});
  EXPECT_EQ(pointOnly.status, kExitFailure);
  EXPECT_EQ(pointOnly.err, Path("comma.txt") + ":3: expected 3 fields (X, Y, value), found 5\n");
}

TEST_F(CommandLine, ReportsRunErrorsAndWritesNothing) {
  std::ofstream(Path("bad.txt")) << "X,Y,Value\n0,0,0\n1,0,x1\n";
  std::ofstream(Path("line.txt")) << "0,0,0\n0,1,1\n0,2,2\n";
  // A bad --levels value is found during the run and gives kExitFailure, not a usage error. The
  // points of line.txt share one X, so the map has no width and the run fails; a slanted line
  // merely warns.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // The run's message, and on a second line what caused it.
      {{"--levels", "abc"},
       "'abc' is not a valid floating point value\nThe number of levels must be a number\n"},
      {{"--levels", "0"},
       "Invalid floating point operation\nThe number of levels must be at least 1\n"},
      {{"--levels", "3e9"},
       "Invalid floating point operation\nThe number of levels must be at most 2147483647\n"},
      {{"--levels", ""},
       "'' is not a valid floating point value\nThe number of levels must be a number\n"},
      {{Path("bad.txt")}, Path("bad.txt") + ":3: 'x1' is not a valid floating point value\n"},
      {{Path("line.txt")},
       "Invalid floating point operation\nAll points lie on one line\n"},  // all on one X
      {{Path("none.txt")}, Path("none.txt") + ": cannot open: No such file or directory\n"},
  };
  // The listing already holds the two data files, so it is compared with itself after each run and
  // not with an empty one.
  const QStringList before = Files();
  // Each case is copied, since the output options are appended to its arguments.
  for (Case c : cases) {
    // A map, a key and a mesh are asked for together, so each kind of output would be noticed if
    // it were written.
    c.args.insert(c.args.end(), {"--output", Path("plot.png"), "--key", Path("key.png"),
                                 "--export-mesh", Path("mesh.json")});
    const Result result = Render(c.args);
    EXPECT_EQ(result.status, kExitFailure) << c.message;
    // The whole text is compared, so an extra line or a missing cause fails the test.
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Files(), before) << c.message;
  }
}

TEST_F(CommandLine, AFileThatCannotBeWrittenFailsWithoutLeftovers) {
  // The folder named missing does not exist, so the file cannot be created.
  const Result result = Render({"--output", Path("missing/plot.png")});
  EXPECT_EQ(result.status, kExitFailure);
  // Searching backwards from position 0 is a test for the beginning of the text; the system's
  // reason behind it is left open.
  EXPECT_EQ(result.err.rfind(Path("missing/plot.png") + ": cannot write: ", 0), 0u) << result.err;
  EXPECT_TRUE(Files().isEmpty());
}

// Every file or none: a key that cannot be written keeps the map from
// appearing too, and an existing map keeps its contents.
TEST_F(CommandLine, OneFileThatCannotBeWrittenKeepsTheOthersFromAppearing) {
  // The key is the last of the three in the arguments, and its folder does not exist; the map and
  // the mesh could have been written.
  const Result result = Render({"--output", Path("ok.png"), "--export-mesh", Path("mesh.json"),
                                "--key", Path("missing/folder/k.png")});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err.rfind(Path("missing/folder/k.png") + ": cannot write: ", 0), 0u)
      << result.err;
  EXPECT_TRUE(Files().isEmpty()) << Files().join(",").toStdString();

  // The second half starts with a file already in place, which the failed run must neither replace
  // nor truncate.
  std::ofstream(Path("ok.png")) << "old";
  EXPECT_EQ(Render({"--output", Path("ok.png"), "--key", Path("missing/k.png")}).status,
            kExitFailure);
  // The exact listing also rules out a temporary file left beside the old map.
  EXPECT_EQ(Files(), QStringList({"ok.png"}));
  std::ifstream kept(Path("ok.png"));
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "old");
}

// The program itself under a lowered address-space limit: a map of a
// gigabyte cannot be made, and the run says so instead of crashing.
// AddressSanitizer reserves terabytes of address space, so such a limit
// cannot apply to a sanitizer build.
TEST_F(CommandLine, RunningOutOfMemoryEndsTheRunWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot apply under AddressSanitizer";
#else
  // The child's messages go to a file, which the parent reads once the child has ended.
  const std::string errors = Path("errors.txt");
  // The limit is set in a forked child, so the test program keeps its own address space; it stays
  // in force across execl.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 768 x 2^20 bytes are 768 MiB, while 16384 x 16384 pixels of four bytes take 1 GiB.
    const rlimit limit{size_t{768} << 20, size_t{768} << 20};
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Status 99 tells a failed preparation from 98, a failed execl. _exit ends the child at once,
    // without running the exit handlers it inherited from the test program.
    if (fd < 0 || ::dup2(fd, 2) < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(99);
    const std::string output = Path("plot.png");
    ::execl(CONTOURPLOT_BINARY, CONTOURPLOT_BINARY, "render", "--size", "16384x16384", "--output",
            output.c_str(), static_cast<char*>(nullptr));
    ::_exit(98);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A crash would end the child by a signal, and then it has no exit status to compare.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  std::ifstream read(errors);
  const std::string message((std::istreambuf_iterator<char>(read)),
                            std::istreambuf_iterator<char>());
  // The collected message is printed on failure, which shows what the child said instead.
  EXPECT_EQ(WEXITSTATUS(status), kExitFailure) << message;
  EXPECT_NE(message.find("Not enough memory to complete this plot\n"), std::string::npos)
      << message;
  // Beside the error file nothing may remain, neither plot.png nor a partial picture.
  EXPECT_EQ(Files(), QStringList({"errors.txt"}));
#endif
}

TEST(ParseRenderArguments, ReadsEveryOption) {
  // Both ways of writing an option are mixed here: the value as the next argument and the value
  // behind an equals sign.
  const TRenderOptions options =
      ParseRenderArguments({"d.txt", "--levels", "-3", "--size=800x600", "--output", "p.png",
                            "--key=k.png", "--export-mesh", "m.json", "--engine", "reference"});
  EXPECT_EQ(options.DataPath, "d.txt");
  // The parser keeps the levels as text and does not judge them; a number below 1 is reported when
  // the map is made.
  EXPECT_EQ(options.Levels, "-3");  // a value may start with '-'
  EXPECT_EQ(options.PlotSize.Width, 800);
  EXPECT_EQ(options.PlotSize.Height, 600);
  EXPECT_EQ(options.PlotPath, "p.png");
  EXPECT_EQ(options.KeyPath, "k.png");
  EXPECT_EQ(options.MeshPath, "m.json");
  EXPECT_EQ(options.Engine, TEngine::Reference);
  EXPECT_FALSE(options.Help);

  // An empty argument list is accepted by the parser and shows the defaults.
  const TRenderOptions defaults = ParseRenderArguments({});
  EXPECT_EQ(defaults.DataPath, "");
  EXPECT_EQ(defaults.Levels, "9");
  EXPECT_EQ(defaults.PlotSize.Width, 337);
  EXPECT_EQ(defaults.PlotSize.Height, 384);
  EXPECT_EQ(defaults.Engine, TEngine::Fast);
  EXPECT_EQ(ParseRenderArguments({"--engine=fast"}).Engine, TEngine::Fast);
  EXPECT_EQ(ParseRenderArguments({"--", "--odd-name"}).DataPath, "--odd-name");
  EXPECT_EQ(defaults.DecimalMark, TDecimalMark::Detect);
  EXPECT_EQ(ParseRenderArguments({"--decimal-comma"}).DecimalMark, TDecimalMark::Comma);
  EXPECT_EQ(ParseRenderArguments({"--decimal-point"}).DecimalMark, TDecimalMark::Point);
}

TEST(RunCommandLine, RefusesBadArgumentsWithTheUsage) {
  // 16385 is one above the largest side accepted, a sign before a size is refused, and engine
  // names must match in case.
  const std::vector<std::string> cases[] = {
      {"--bogus"},        {"--size", "0x10"}, {"--size", "10"},     {"--size", "10x"},
      {"--size", "x10"},  {"--size", "1x1y"}, {"--size", "+5x5"},   {"--size", "16385x1"},
      {"a.txt", "b.txt"}, {"--output"},       {"--engine", "Fast"}, {"--engine", ""},
      {"--engine"},
  };
  for (const auto& args : cases) {
    const Result result = Render(args);
    EXPECT_EQ(result.status, kExitUsage) << args[0];
    EXPECT_NE(result.err.find("Usage: contourplot render"), std::string::npos) << args[0];
  }
  // Nothing to write is a mistake, not a silent success.
  const Result nothing = Render({"--levels", "5"});
  EXPECT_EQ(nothing.status, kExitUsage);
  EXPECT_EQ(nothing.out, "");
  EXPECT_NE(nothing.err.find("add --output"), std::string::npos) << nothing.err;

  const Result help = Render({"--help"});
  EXPECT_EQ(help.status, kExitSuccess);
  // Help that was asked for goes to the output stream with a success status, unlike the synopsis
  // after a mistake.
  EXPECT_EQ(help.out, RenderUsage());
}

TEST_F(CommandLine, SkipBadLinesReadsTheGoodLinesAndNamesTheOthers) {
  struct Case {
    const char* text;
    std::vector<std::string> extra;  // options besides the output
    int status;
    std::string err;  // the start of the error stream, behind the file's path on failure
  } cases[] = {
      {"0,0,0\n9,0,1\n\n9,9,2\nn/a,3,3\n0,9,3\n",
       {"--skip-bad-lines"},
       kExitSuccess,
       "skipped 1 line: 5\n"},
      {"x;y;v\n0;0;0\n9;0;;\n9;9;2\n0;9;3\n1;1\n",
       {"--skip-bad-lines"},
       kExitSuccess,
       "skipped 2 lines: 3, 6\n"},
      {"0,0,0\n9,0,1\n9,9,2\nn/a,3,3\n",
       {},
       kExitFailure,
       ":4: 'n/a' is not a valid floating point value"},
      {"a\nb\nc\n", {"--skip-bad-lines"}, kExitFailure, ": holds no points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(Path("data.csv")) << c.text;
    std::vector<std::string> args = {Path("data.csv"), "--output", Path("map.png")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // Both engines must report the same lines; the engine option is pushed for one run and popped
    // again.
    for (const char* engine : {"fast", "reference"}) {
      args.push_back(std::string("--engine=") + engine);
      const Result result = Render(args);
      args.pop_back();
      EXPECT_EQ(result.status, c.status) << engine << ' ' << result.err;
      // A failure's message starts with the data file's path, the note about skipped lines does
      // not.
      const std::string err = c.status == kExitFailure ? Path("data.csv") + c.err : c.err;
      EXPECT_EQ(result.err.substr(0, err.size()), err) << engine;
    }
  }
}

TEST(ParseRenderArguments, ReadsTheThreadsAndRefusesBadCounts) {
  // Without the option the run uses as many threads as there are processors.
  EXPECT_EQ(ParseRenderArguments({}).Threads, platform::ProcessorCount());
  EXPECT_GE(ParseRenderArguments({}).Threads, 1);
  EXPECT_EQ(ParseRenderArguments({"--threads", "1"}).Threads, 1);
  EXPECT_EQ(ParseRenderArguments({"--threads=256"}).Threads, 256);
  // The values just outside 1 to 256 are tried, then signs, blanks, trailing letters and a number
  // too large for 32 bits.
  for (const char* bad : {"0", "257", "-1", "+2", "2x", "", " 2", "99999999999"}) {
    const Result result = Render({"--threads", bad, "--output", "map.png"});
    EXPECT_EQ(result.status, kExitUsage) << bad;
    // Just the first line is compared, since the synopsis follows it.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
              "contourplot render: bad --threads '" + std::string(bad) +
                  "': expected a whole number from 1 to 256")
        << bad;
  }
}

// One thread or many: the same map, key, picture and mesh, byte for byte,
// and the same error or lines skipped.
TEST_F(CommandLine, ThreadsChangeNoByteOfWhatIsWritten) {
  // The fixed seed gives the same sequence of numbers in each run, so a failure can be repeated.
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
  // Smooth values: a few bands, not a crossing in every triangle.
  std::string points = "Easting;Northing;Height\n";
  for (int i = 0; i < 3000; ++i) {
    const double x = coordinate(random), y = coordinate(random);
    char line[96];
    // 17 digits keep a double's value exactly. Three numbers of at most 24 characters, two
    // semicolons, the line end and the closing null need 77 characters, which fit into 96.
    std::snprintf(line, sizeof line, "%.17g;%.17g;%.17g\r\n", x, y, std::sin(x / 170) * y);
    points += i % 700 == 699 ? std::string("\n") : line;
  }
  // The header is 24 characters with its line end, so substr(24) repeats the points without it.
  // That puts the bad line in the middle of the file, with good points before and after it.
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> extra;
  } cases[] = {
      {"points", points, {}},
      {"points by name", points, {"--columns", "Northing,Easting,Height", "--levels", "12"}},
      {"bad lines skipped", points + "1;2\n" + points.substr(24) + "x;1;2", {"--skip-bad-lines"}},
      {"a bad line", points + "1;2;3;4\n" + points.substr(24), {}},
  };
  // A file that does not exist gives an empty string, so the case that fails compares empty with
  // empty.
  auto bytes = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  };
  for (const Case& c : cases) {
    std::ofstream(Path("data.csv")) << c.text;
    std::vector<std::string> written;
    std::vector<Result> results;
    for (const char* threads : {"1", "3"}) {
      std::vector<std::string> args = {Path("data.csv"),    "--threads",     threads,
                                       "--output",          Path("map.png"), "--picture",
                                       Path("picture.png"), "--export-mesh", Path("mesh.json")};
      args.insert(args.end(), c.extra.begin(), c.extra.end());
      results.push_back(Render(args));
      // The three files are joined into one string, so a single comparison covers them.
      written.push_back(bytes(Path("map.png")) + bytes(Path("picture.png")) +
                        bytes(Path("mesh.json")));
      // Removed after each run, so that a run which writes nothing cannot pass with the files of
      // the one before.
      for (const char* name : {"map.png", "picture.png", "mesh.json"})
        std::remove(Path(name).c_str());
    }
    for (size_t i = 1; i < results.size(); ++i) {
      EXPECT_EQ(results[i].status, results[0].status) << c.name;
      EXPECT_EQ(results[i].err, results[0].err) << c.name;
      // EXPECT_TRUE is used here because EXPECT_EQ would print both files' bytes on a failure.
      EXPECT_TRUE(written[i] == written[0]) << c.name << ", run " << i;
    }
    // This makes sure that the cases took the intended course, and did not agree merely because
    // both runs failed.
    EXPECT_EQ(results[0].status, c.name == "a bad line" ? kExitFailure : kExitSuccess)
        << c.name << results[0].err;
  }
}

TEST_F(CommandLine, ColumnsChooseTheFieldsByPositionOrHeader) {
  // Fields 2, 3 and 5 hold the same points as narrow.csv; the other two hold text.
  const std::string wide =
      "Point;Easting;Northing;Code;Height\nA;0;0;x;0\nB;9;0;x;1\nC;9;9;y;2\nD;0;9;y;3\n";
  std::ofstream(Path("narrow.csv")) << "0,0,0\n9,0,1\n9,9,2\n0,9,3\n";
  ASSERT_EQ(Render({Path("narrow.csv"), "--output", Path("narrow.png")}).status, kExitSuccess);
  const QImage expected(QString::fromStdString(Path("narrow.png")));
  struct Case {
    std::string columns;
    int status;
    std::string err;
  } cases[] = {
      {"2,3,5", kExitSuccess, ""},
      {"Easting,Northing,Height", kExitSuccess, ""},
      {"easting, northing ,5", kExitSuccess, ""},
      {"2,3,Depth", kExitFailure, ":1: no column 'Depth' in the header\n"},
      {"2,3", kExitUsage, "contourplot render: bad --columns '2,3': expected three columns"},
  };
  std::ofstream(Path("wide.csv")) << wide;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    const Result result =
        Render({Path("wide.csv"), "--columns", c.columns, "--output", Path("wide.png")});
    EXPECT_EQ(result.status, c.status) << result.err;
    const std::string err = c.status == kExitFailure ? Path("wide.csv") + c.err : c.err;
    EXPECT_EQ(result.err.substr(0, err.size()), err);
    if (c.status == kExitSuccess) {
      // Choosing the columns must give the very picture of the narrow file.
      EXPECT_EQ(QImage(QString::fromStdString(Path("wide.png"))), expected);
    }
  }
  // Without --columns a wide file fails as before, with a hint naming the option.
  const Result plain = Render({Path("wide.csv"), "--output", Path("wide.png")});
  EXPECT_EQ(plain.status, kExitFailure);
  EXPECT_EQ(plain.err, Path("wide.csv") +
                           ":2: expected 3 fields (X, Y, value), found 5\n"
                           "choose X, Y and the value with --columns, e.g. --columns 1,2,5\n");
}

TEST_F(CommandLine, PointsOnOneLineWarnThatTheMapIsEmpty) {
  // The points lie on a diagonal, so the map has width and height but no triangle.
  std::ofstream(Path("line.csv")) << "0,0,1\n1,1,2\n2,2,3\n3,3,3\n";
  for (const char* engine : {"--engine=fast", "--engine=reference"}) {
    const Result result = Render({Path("line.csv"), "--output", Path("line.png"), engine});
    EXPECT_EQ(result.status, kExitSuccess) << engine;
    // The warning is the entire error text and is the same for both engines.
    EXPECT_EQ(result.err, "warning: all points lie on one line: the map is empty\n") << engine;
  }
  // Points that give triangles draw without a word.
  std::ofstream(Path("square.csv")) << "0,0,1\n1,0,2\n1,1,3\n";
  // Three points that form one triangle are enough to keep the warning away.
  EXPECT_EQ(Render({Path("square.csv"), "--output", Path("square.png")}).err, "");
}

TEST(RunCommandLine, AWrongArgumentPointsToTheHelpInsteadOfPrintingIt) {
  const Result result = Render({"--output", "map.jpg"});
  EXPECT_EQ(result.status, kExitUsage);
  // The complete text is compared: the message, an empty line, the synopsis and the pointer to the
  // help, without the long help itself.
  EXPECT_EQ(result.err,
            "contourplot render: --output 'map.jpg': the name must end in .png, .svg or .pdf\n\n" +
                RenderSynopsis() + "see contourplot render --help\n");
  // The long help begins with the synopsis, so the two cannot drift apart.
  EXPECT_EQ(RenderUsage().substr(0, RenderSynopsis().size()), RenderSynopsis());
}

}  // namespace

namespace {

// Returns the whole file for comparing byte by byte; a file that cannot be opened is reported and
// gives an empty array.
QByteArray FileBytes(const std::string& path) {
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return file.readAll();
}

// A hill with many levels: room for lines and labels.
void WriteHill(const std::string& path) {
  // Writes 21 x 21 points over 0 to 100 both ways. The top is 1030 at i = 10, j = 8, where the
  // squares vanish and i * 3 adds 30; the lowest value is 24 at i = 0, j = 20.
  std::ofstream out(path);
  out << "X,Y,Value\n";
  for (int j = 0; j <= 20; ++j)
    for (int i = 0; i <= 20; ++i)
      out << i * 5 << ',' << j * 5 << ','
          << 1000 - ((i - 10) * (i - 10) + (j - 8) * (j - 8)) * 4 + i * 3 << '\n';
}

// Each layer flag changes the picture; the flags' absence leaves it the
// picture it always was, byte for byte.
TEST_F(CommandLine, EachLayerFlagChangesThePictureAndNoneLeavesIt) {
  WriteHill(Path("hill.csv"));
  // Renders the hill with the given flags under the given name and returns the file's bytes; the
  // input and the levels stay the same.
  auto render = [&](std::vector<std::string> flags, const char* name) {
    std::vector<std::string> args = {Path("hill.csv"), "--levels", "12", "--output", Path(name)};
    args.insert(args.end(), flags.begin(), flags.end());
    const Result result = Render(args);
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    return FileBytes(Path(name));
  };
  const QByteArray plain = render({}, "plain.png");
  // Two equal runs must give equal bytes, otherwise the differences checked below would prove
  // nothing about the flags.
  EXPECT_EQ(render({}, "again.png"), plain);
  for (const char* flag : {"--lines", "--labels", "--points", "--mesh", "--hull"})
    EXPECT_NE(render({flag}, "layer.png"), plain) << flag;
  // Both runs draw the lines, so the difference comes from --index-every alone.
  EXPECT_NE(render({"--lines", "--index-every", "3"}, "index.png"), render({"--lines"}, "l.png"));
  // Vector pictures draw the layers too.
  EXPECT_NE(render({"--lines", "--labels"}, "lines.svg"), render({}, "plain.svg"));
}

TEST(RunCommandLine, RefusesABadIndexCountNamingIt) {
  // One is refused as well as text and a negative number.
  for (const char* bad : {"1", "many", "-3"}) {
    const Result result = Render({"--lines", "--index-every", bad, "--output", "never.png"});
    EXPECT_EQ(result.status, kExitUsage) << bad;
    // The quotes are part of the searched text, so a 1 elsewhere in the message does not count.
    EXPECT_NE(result.err.find(std::string("'") + bad + "'"), std::string::npos) << result.err;
  }
}

}  // namespace
