// Pictures out of the window, and the status bar around runs: export in
// each format, copy, redraw after a resize, Cancel, progress and summary,
// and the hover readout. Real widgets, offscreen; the export dialog is
// replaced by a path, as a user would type it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>
#include <sstream>

#include "app/cli/command_line.h"
#include "app/window/export_dialog.h"
#include "app/window/handler_errors.h"
#include "app/window/main_window.h"
#include "app/window/paint_box.h"
#include "app/window/plot_view.h"
#include "app/window/run_abandon.h"
#include "app/window/run_status.h"
#include "app/window/string_grid.h"
#include "platform/message_pump.h"
#include "platform/run_progress.h"

namespace {

// The application ends before the program does: Qt's input devices, made
// by the mouse events below, must not outlive it.
class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }
  QApplication& App() { return *app_; }

 private:
  int argc_ = 1;
  char name_[16] = "pictures_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

ApplicationEnvironment* const gApplication = static_cast<ApplicationEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment));

QApplication& App() { return gApplication->App(); }

class Pictures : public ::testing::Test {
 protected:
  Pictures() {
    previousReporter_ = SetErrorReporter(
        [this](QWidget*, const QString& m, const QString&) { messages.push_back(m); });
    previousRequester_ = SetExportRequester([this](QWidget*, const QString&, QSize size) {
      return std::optional<TExportRequest>({exportPath, exportSize.isValid() ? exportSize : size});
    });
    form.show();
  }
  ~Pictures() override {
    SetErrorReporter(previousReporter_);
    SetExportRequester(previousRequester_);
    platform::SetMessagePump(nullptr);
  }
  QString Path(const char* name) const { return dir.filePath(name); }
  void Create() { form.bCreateContours->click(); }
  QString StatusText() const { return form.RunStatus->Text()->text(); }

  QApplication& app = App();
  QTemporaryDir dir;
  TfrmPlotContours form;
  std::vector<QString> messages;
  QString exportPath;
  QSize exportSize;

 private:
  ErrorReporter previousReporter_;
  ExportRequester previousRequester_;
};

// The same map drawn by "contourplot render" at size.
QImage RenderedMap(const QString& path, QSize size, const std::string& levels = "9") {
  std::ostringstream out, err;
  const int status =
      RunCommandLine({"--output", path.toStdString(), "--levels", levels, "--size",
                      std::to_string(size.width()) + "x" + std::to_string(size.height())},
                     out, err);
  EXPECT_EQ(status, kExitSuccess) << err.str();
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

TEST_F(Pictures, ExportsEachFormatAndCopies) {
  EXPECT_FALSE(form.PictureActions.ExportPicture->isEnabled());  // nothing drawn yet
  Create();
  ASSERT_TRUE(form.PictureActions.ExportPicture->isEnabled());

  // PNG: the window's pixels, the key beside the map inside its bevel.
  exportPath = Path("map.png");
  form.PictureActions.ExportPicture->trigger();
  const QImage png = QImage(exportPath).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(png.size(), QSize(337 + 113, 384));
  EXPECT_EQ(png.copy(0, 0, 337, 384), form.pbContours->Picture());
  EXPECT_EQ(png.copy(338, 1, 111, 271), form.pbKey->Picture());
  EXPECT_EQ(png.pixelColor(400, 300), QColor(Qt::white));

  // A typed size.
  exportSize = QSize(120, 90);
  form.PictureActions.ExportPicture->trigger();
  EXPECT_EQ(QImage(exportPath).size(), QSize(120 + 113, 273));
  exportSize = QSize();

  // SVG: parses, and holds one filled path per band polygon of the map.
  exportPath = Path("map.svg");
  form.PictureActions.ExportPicture->trigger();
  QFile svg(exportPath);
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray svgText = svg.readAll();
  EXPECT_TRUE(QSvgRenderer(svgText).isValid());
  // The band polygons are the shapes outlined half a pixel wide in their
  // colour (the key's boxes and the white ground are filled only).
  QXmlStreamReader xml(svgText);
  int polygons = 0, shapes = 0;
  QString groupStroke;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("g"))
      groupStroke = xml.attributes().value("stroke-width").toString();
    if (xml.name() == QLatin1String("path") || xml.name() == QLatin1String("polygon") ||
        xml.name() == QLatin1String("rect")) {
      ++shapes;
      if (groupStroke == "0.5") ++polygons;
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(polygons, 10);         // the default data's 10 bands, each one ring around the next
  EXPECT_EQ(shapes, 10 + 10 + 1);  // and the key's ten boxes, and the white ground
  EXPECT_TRUE(svgText.contains("900.000"));  // the key's labels as text

  // PDF.
  exportPath = Path("map.pdf");
  form.PictureActions.ExportPicture->trigger();
  QFile pdf(exportPath);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");

  // An unknown ending is an error and writes nothing.
  exportPath = Path("map.bmp");
  form.PictureActions.ExportPicture->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(QFile::exists(exportPath));

  // Copy: the same picture as the PNG, on the clipboard.
  form.PictureActions.CopyPicture->trigger();
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), png);
}

// A file's bytes, without the PDF's creation time (the one part that differs
// between two writings of the same picture).
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  if (const qsizetype at = bytes.indexOf("/CreationDate ("); at >= 0)
    bytes.remove(at, bytes.indexOf(')', at) + 1 - at);
  return bytes;
}

TEST_F(Pictures, RenderPictureWritesTheFilesExportWrites) {
  Create();
  for (const char* name : {"picture.png", "picture.svg", "picture.pdf"}) {
    SCOPED_TRACE(name);
    exportPath = Path(name);
    form.PictureActions.ExportPicture->trigger();
    ASSERT_TRUE(messages.empty());
    const QString rendered = Path("rendered") + exportPath.mid(exportPath.lastIndexOf('.'));
    std::ostringstream out, err;
    ASSERT_EQ(RunCommandLine({"--picture", rendered.toStdString()}, out, err), kExitSuccess)
        << err.str();
    if (exportPath.endsWith(".png"))
      EXPECT_EQ(QImage(rendered), QImage(exportPath));
    else
      EXPECT_EQ(FileBytes(rendered), FileBytes(exportPath));
  }
  EXPECT_TRUE(FileBytes(Path("picture.pdf")).startsWith("%PDF-"));
}

TEST_F(Pictures, ResizingRedrawsTheMapAtTheNewSizeFromTheLastRun) {
  Create();
  const QImage before = form.pbContours->Picture();
  const QImage key = form.pbKey->Picture();
  // A drag: many sizes in a row are not drawn one by one.
  for (int step = 1; step <= 10; ++step) {
    form.resize(form.width() + 25, form.height() + 15);
    QApplication::processEvents();
  }
  EXPECT_EQ(form.pbContours->Picture(), before);  // still the old picture, no blank
  QTest::qWait(kRedrawDelayMilliseconds + 100);
  const QSize size = form.pbContours->size();
  ASSERT_EQ(form.pbContours->Picture().size(), size);
  EXPECT_EQ(form.pbContours->Picture(), RenderedMap(Path("map.png"), size));
  EXPECT_EQ(form.pbKey->Picture(), key);  // the key keeps its size
  // Grid edits after the run do not reach the redraw: it is the last run's map.
  form.gData->SetCells(2, 5, "-1000");
  form.resize(form.width() - 40, form.height());
  form.PlotView->RedrawNow();
  EXPECT_EQ(form.pbContours->Picture(), RenderedMap(Path("map.png"), form.pbContours->size()));
}

// Pumps that act in the middle of a run, as the user would.
TfrmPlotContours* gForm = nullptr;
std::vector<QString> gShown;

void CancelOnFirstPump() {
  if (gShown.empty()) {
    gShown.push_back(gForm->RunStatus->Text()->text());
    EXPECT_TRUE(gForm->RunStatus->CancelButton()->isVisible());
    gForm->RunStatus->CancelButton()->click();
  }
  ThrowIfRunsAbandoned();
}

void PressEscapeOnFirstPump() {
  if (gShown.empty()) {
    gShown.push_back("pressed");
    gForm->PictureActions.CancelRun->trigger();
  }
  ThrowIfRunsAbandoned();
}

QSize gPlotSizeDuringRun;

void ShowProgressOnPumps() {
  platform::ReportProgress(platform::RunStage::Triangulating, 3, 10);
  if (gShown.empty()) {
    QTest::qWait(150);  // the status bar reads the progress a few times a second
    gShown.push_back(gForm->RunStatus->Text()->text());
    gPlotSizeDuringRun = gForm->pbContours->size();
  }
}

TEST_F(Pictures, CancelAbandonsTheRunAndKeepsThePreviousPicture) {
  Create();
  const QImage plot = form.pbContours->Picture();
  const QImage key = form.pbKey->Picture();
  const int barHeight = form.statusBar()->height();
  gForm = &form;
  for (platform::MessagePump pump : {CancelOnFirstPump, PressEscapeOnFirstPump}) {
    gShown.clear();
    platform::SetMessagePump(pump);
    form.eContours->setText("3");
    Create();
    EXPECT_EQ(gShown.size(), 1u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form.pbContours->Picture(), plot);
    EXPECT_EQ(form.pbKey->Picture(), key);
    EXPECT_EQ(StatusText(), kRunCancelledText);
    EXPECT_FALSE(form.RunStatus->CancelButton()->isVisible());
    EXPECT_FALSE(form.PictureActions.CancelRun->isEnabled());
  }
  EXPECT_EQ(form.statusBar()->height(), barHeight);  // the bar did not jump
  // The next run is not abandoned.
  platform::SetMessagePump(nullptr);
  Create();
  EXPECT_NE(form.pbContours->Picture(), plot);
}

// During a run: the window is enlarged, and Esc comes while the map is
// redrawn at its new size (the redraw lets the window handle events too).
bool gWaitingForRedraw = false;

void EscapeDuringARedrawInsideTheRun() {
  if (gShown.empty()) {
    gShown.push_back("enlarged");
    gForm->resize(gForm->width() + 40, gForm->height() + 30);
    gWaitingForRedraw = true;
    QTest::qWait(kRedrawDelayMilliseconds + 100);  // the redraw comes, and pumps
    gWaitingForRedraw = false;
  } else if (gWaitingForRedraw && gShown.size() == 1) {
    gShown.push_back("escape inside the redraw");
    gForm->PictureActions.CancelRun->trigger();
  }
  ThrowIfRunsAbandoned();
}

TEST_F(Pictures, EscapeWhileTheMapIsRedrawnInsideARunCancelsTheRunOnly) {
  Create();
  gForm = &form;
  gShown.clear();
  platform::SetMessagePump(EscapeDuringARedrawInsideTheRun);
  form.eContours->setText("3");
  Create();
  platform::SetMessagePump(nullptr);
  ASSERT_EQ(gShown, (std::vector<QString>{"enlarged", "escape inside the redraw"}));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(StatusText(), kRunCancelledText);
  // The redraw that was abandoned with the run comes again after it.
  QTest::qWait(kRedrawDelayMilliseconds + 100);
  ASSERT_EQ(form.pbContours->Picture().size(), form.pbContours->size());
  EXPECT_EQ(form.pbContours->Picture(), RenderedMap(Path("map.png"), form.pbContours->size()));
}

// While the map is redrawn after a resize, "Create" is pressed, and its run
// is made inside the redraw.
void CreateInsideTheRedraw() {
  if (!gShown.empty()) return;
  gShown.push_back("create");
  gForm->eContours->setText("3");
  gForm->bCreateContours->click();
}

TEST_F(Pictures, ARunMadeWhileTheMapIsRedrawnIsNotOverdrawnByTheOldMap) {
  Create();
  gForm = &form;
  gShown.clear();
  form.resize(form.width() + 40, form.height() + 30);
  platform::SetMessagePump(CreateInsideTheRedraw);
  QTest::qWait(kRedrawDelayMilliseconds + 100);
  platform::SetMessagePump(nullptr);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(form.pbContours->Picture().size(), form.pbContours->size());
  EXPECT_EQ(form.pbContours->Picture(), RenderedMap(Path("map.png"), form.pbContours->size(), "3"));
}

TEST_F(Pictures, TheStatusBarShowsProgressThenWhatWasPlotted) {
  gForm = &form;
  gShown.clear();
  platform::SetMessagePump(ShowProgressOnPumps);
  const QSize plotSize = form.pbContours->size();
  Create();
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0], "Triangulating: point 3 of 10" + QString(QChar(0x2026)));
  EXPECT_TRUE(StatusText().startsWith("Plotted 5 points, 4 triangles, 9 levels in "))
      << StatusText().toStdString();
  EXPECT_TRUE(StatusText().endsWith(" s"));
  EXPECT_EQ(gPlotSizeDuringRun, plotSize);  // Cancel and the progress take no room from the form

  EXPECT_EQ(RunProgressText({platform::RunStage::Tracing, 2, 9}), "Tracing level 2 of 9");
  EXPECT_EQ(RunProgressText({platform::RunStage::Drawing, 0, 0}), "Drawing");
  EXPECT_EQ(RunSummaryText({1, 1, 1, 12345}), "Plotted 1 point, 1 triangle, 1 level in 12.3 s");
  EXPECT_EQ(
      RunSummaryText({120, 230, 9, 120}, "rows 123 to 140 after the empty row 122 were not read"),
      "Plotted 120 points, 230 triangles, 9 levels in 0.12 s; rows 123 to 140 after the empty row "
      "122 were "
      "not read");
}

// Records the texts the status label paints.
class PaintedTexts : public QObject {
 public:
  explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && (texts.empty() || texts.back() != label_->text()))
      texts.push_back(label_->text());
    return false;
  }
  std::vector<QString> texts;

 private:
  QLabel* label_;
};

TEST_F(Pictures, TheStatusBarPaintsEachStageAsItBeginsEvenWithoutEvents) {
  // No pump: the run handles no event at all, as while it reads the grid
  // and while it draws.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  PaintedTexts painted(form.RunStatus->Text());
  Create();
  const QString more(QChar(0x2026));
  const QStringList stages = {"Reading the grid" + more, "Triangulating: point 0 of 5" + more,
                              "Building the mesh" + more, "Tracing level 0 of 9" + more,
                              "Drawing" + more};
  ASSERT_GE(painted.texts.size(), size_t(stages.size()));
  EXPECT_EQ(QStringList(painted.texts.begin(), painted.texts.begin() + stages.size())
                .join(" | ")
                .toStdString(),
            stages.join(" | ").toStdString());
  EXPECT_FALSE(form.RunStatus->Progress()->isVisible());
}

void MoveMouse(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

TEST_F(Pictures, HoveringReadsCoordinatesValueAndBand) {
  Create();
  // The centre of pixel (168, 192): x = 168.5 * 100 / 337, y = 100 - 192.5 * 100 / 384,
  // on the pyramid of the default data: 1000 * (1 - max(|x - 50|, |y - 50|) / 50).
  MoveMouse(form.pbContours, QPoint(168, 192));
  EXPECT_EQ(form.statusBar()->currentMessage(), "X 50.0   Y 49.9   Value 997   band above 900");
  MoveMouse(form.pbContours, QPoint(20, 200));
  EXPECT_TRUE(form.statusBar()->currentMessage().endsWith("band 100 to 200"))
      << form.statusBar()->currentMessage().toStdString();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(form.pbContours, &leave);
  EXPECT_EQ(form.statusBar()->currentMessage(), "");

  // Outside the triangulated area: the coordinates alone.
  // (0, 0), (100, 0) and (0, 100, 1000): a triangle, the top right corner outside it.
  form.gData->SetCells(0, 3, "0");
  form.gData->SetCells(2, 3, "1000");
  form.gData->SetCells(0, 4, "");  // the data ends after row 3
  Create();
  MoveMouse(form.pbContours, QPoint(330, 5));
  EXPECT_EQ(form.statusBar()->currentMessage(), "X 98.1   Y 98.6");
}

}  // namespace
