// The window on a high-density screen (a device pixel ratio of 2): the map
// and the key are drawn at the screen's pixels, not enlarged from pictures of
// the boxes' sizes in logical pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/files/picture_export.h"
#include "app/window/main_window.h"
#include "app/window/map_menu.h"
#include "app/window/paint_box.h"
#include "app/window/plot_view.h"
#include "platform/bitmap.h"
#include "render/map_layout.h"
#include "render/map_renderer.h"
#include "window_fixture.h"

namespace {

// Before the application exists, as a user's QT_SCALE_FACTOR=2 would.
[[maybe_unused]] const bool kScaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

class HighDensity : public ::testing::Test {
 protected:
  QApplication& app = App();
  SettingsSandbox sandbox;
  RecordedMessages recorded;
  TfrmPlotContours form;

  void SetUp() override {
    ASSERT_EQ(form.devicePixelRatio(), 2.0);
    form.show();
    QApplication::processEvents();
  }

  // "contourplot render --size WxH --output map.png" of the same points, with options.
  QImage RenderedMap(QSize size, const std::vector<std::string>& options = {}) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("map.png").toStdString();
    std::ostringstream out, err;
    const std::string sizeText = std::to_string(size.width()) + "x" + std::to_string(size.height());
    std::vector<std::string> args = {"--size", sizeText, "--output", path};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_EQ(RunCommandLine(args, out, err), kExitSuccess) << err.str();
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(HighDensity, MapIsTheRenderAtTwiceTheBoxSize) {
  form.bCreateContours->click();
  ASSERT_TRUE(recorded.messages.empty());
  const QImage& map = form.pbContours->Picture();
  EXPECT_EQ(map.size(), form.pbContours->size() * 2);
  EXPECT_EQ(map.devicePixelRatio(), 2.0);
  EXPECT_EQ(map.convertToFormat(QImage::Format_RGB32), RenderedMap(form.pbContours->size() * 2));
}

TEST_F(HighDensity, ResizedMapIsRedrawnAtTwiceTheNewSize) {
  form.bCreateContours->click();
  const QSize bars = form.size() - form.ClientArea->size();
  form.resize(QSize(700, 500) + bars);
  QApplication::processEvents();
  form.PlotView->RedrawNow();
  const QImage& map = form.pbContours->Picture();
  ASSERT_NE(map.size(), QSize(674, 768));
  EXPECT_EQ(map.size(), form.pbContours->size() * 2);
  EXPECT_EQ(map.convertToFormat(QImage::Format_RGB32), RenderedMap(form.pbContours->size() * 2));
}

// The key keeps its 111 x 271 logical pixels, drawn at 222 x 542: its band
// colours where the classic key has them, its labels drawn anew, not
// enlarged pixels.
TEST_F(HighDensity, AMapWithAxesIsLaidOutAtTheBoxSizeAndDrawnAtTheScreensPixels) {
  form.MapMenu->Axes->trigger();
  form.bCreateContours->click();
  ASSERT_TRUE(recorded.messages.empty());
  const QImage& map = form.pbContours->Picture();
  EXPECT_EQ(map.size(), form.pbContours->size() * 2);
  // The labels as large as at 96 dpi: the picture an export at 192 dpi holds.
  EXPECT_EQ(map.convertToFormat(QImage::Format_RGB32),
            RenderedMap(form.pbContours->size(), {"--axes", "--dpi", "192"}));
}

TEST_F(HighDensity, KeyIsDrawnAtTheScreensPixels) {
  form.bCreateContours->click();
  const QImage key = form.pbKey->Picture().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(key.size(), QSize(222, 542));
  EXPECT_EQ(form.pbKey->Picture().devicePixelRatio(), 2.0);
  EXPECT_EQ(form.pbKey->Picture().deviceIndependentSize(), QSizeF(111, 271));
  const TPictureSource source = form.PlotView->Source(form.pbContours->size());
  const QImage classic =
      PictureImage(source, TPictureParts::Key).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(key.pixelColor(20, 1), classic.pixelColor(10, 0));
  EXPECT_EQ(key.pixelColor(20, 540), classic.pixelColor(10, 270));
  const QImage enlarged = classic.scaled(222, 542);
  EXPECT_NE(key, enlarged);
}

TEST_F(HighDensity, TheReadableKeyIsLaidOutAtTheScreensPixels) {
  form.bCreateContours->click();
  form.MapMenu->Axes->trigger();
  const QImage& shown = form.pbKey->Picture();
  EXPECT_EQ(shown.size(), QSize(222, 542));
  EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(111, 271));
  // The key box's layout at 192 dpi, not the 96-dpi key enlarged.
  TMapStyle style = form.PlotView->Style();
  style.Dpi = 192;
  const TMapScene scene = LayOutKeyScene(form.PlotView->Source({}).Map, style, 111, 271);
  ASSERT_TRUE(scene.ReadableKey);
  platform::TBitmap drawn(scene.Picture.Width(), scene.Picture.Height());
  MapRenderer().Render(drawn.Canvas(), scene);
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
            drawn.Image().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(recorded.messages.empty());
}

}  // namespace
