// What keeps the window usable on large data, through the real widgets
// offscreen at small sizes: the memory the runs took in the status bar, a
// Cancel in the middle of a run that keeps the map, the grid and its undo,
// and the hover readout of a map whose lookup is built off the window's
// thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>
#include <memory>

#include "app/window/hover_readout.h"
#include "app/window/main_window.h"
#include "app/window/paint_box.h"
#include "app/window/run_abandon.h"
#include "app/window/run_status.h"
#include "app/window/string_grid.h"
#include "platform/message_pump.h"
#include "window_fixture.h"

namespace {

void MoveMouse(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

class LargeRuns : public ::testing::Test {
 protected:
  ~LargeRuns() override { platform::SetMessagePump(nullptr); }
  void Create() { form.bCreateContours->click(); }

  QApplication& app = App();  // before any widget
  SettingsSandbox sandbox;
  RecordedMessages recorded;
  TfrmPlotContours form;
};

TEST_F(LargeRuns, TheStatusBarShowsTheMemoryTheRunTook) {
  EXPECT_EQ(form.RunStatus->Memory()->text(), "");  // no run yet
  Create();
  const QString text = form.RunStatus->Memory()->text();
  EXPECT_TRUE(text.startsWith("Memory ")) << text.toStdString();
  EXPECT_TRUE(text.endsWith(" MB") || text.endsWith(" GB")) << text.toStdString();
  EXPECT_TRUE(form.RunStatus->Memory()->toolTip().contains("now")) << text.toStdString();
  EXPECT_TRUE(form.RunStatus->Memory()->isVisibleTo(form.statusBar()));
}

// Clicks Cancel at the run's third pump, once the grid is being read.
TfrmPlotContours* gForm = nullptr;
int gPumps = 0;
void CancelOnThirdPump() {
  if (++gPumps == 3) gForm->RunStatus->CancelButton()->click();
  ThrowIfRunsAbandoned();
}

TEST_F(LargeRuns, CancelKeepsTheMapTheGridAndItsUndo) {
  Create();
  const QImage plot = form.pbContours->Picture();
  // An edit as typed: undoable.
  form.gData->model()->setData(form.gData->model()->index(0, 2), "777", Qt::EditRole);
  const int undoIndex = form.gData->UndoStack()->index();
  ASSERT_TRUE(form.gData->UndoStack()->canUndo());

  gForm = &form;
  gPumps = 0;
  platform::SetMessagePump(CancelOnThirdPump);
  Create();
  platform::SetMessagePump(nullptr);
  EXPECT_GE(gPumps, 3);
  EXPECT_TRUE(recorded.messages.empty());
  EXPECT_EQ(form.RunStatus->Text()->text(), kRunCancelledText);
  EXPECT_EQ(form.pbContours->Picture(), plot);
  EXPECT_EQ(form.gData->Cells(2, 1), "777");
  EXPECT_EQ(form.gData->UndoStack()->index(), undoIndex);
  EXPECT_FALSE(form.RunStatus->Busy());

  // Still usable: the edit undoes, and the next run plots.
  form.gData->UndoStack()->undo();
  EXPECT_NE(form.gData->Cells(2, 1), "777");
  Create();
  EXPECT_TRUE(form.RunStatus->Text()->text().startsWith("Plotted "))
      << form.RunStatus->Text()->text().toStdString();
  EXPECT_TRUE(form.RunStatus->Memory()->text().startsWith("Memory "));
}

// A map of n x n squares, two triangles each, value x + y, one band per
// column of squares' worth of value.
std::shared_ptr<const TContourMap> SquaresMap(int32_t n) {
  auto map = std::make_shared<TContourMap>();
  for (int32_t j = 0; j <= n; ++j)
    for (int32_t i = 0; i <= n; ++i) {
      map->Nodes.push_back({static_cast<long double>(i), static_cast<long double>(j)});
      map->Values.push_back(i + j);
    }
  auto node = [n](int32_t i, int32_t j) { return j * (n + 1) + i; };
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) {
      map->Elements.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
      map->Elements.push_back({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
    }
  map->Levels = {static_cast<long double>(n)};
  for (size_t e = 0; e < map->Elements.size(); ++e) {
    map->Bands.push_back(map->Values[map->Elements[e][0]] >= n ? 1 : 0);
    map->DrawOrder.push_back(static_cast<int32_t>(e));
  }
  map->Colors = {0x0000ff, 0xff0000};
  return map;
}

TEST(HoverOnALargeMap, TheLookupIsBuiltOffTheWindowThreadThenReadsTheValue) {
  App();
  QWidget window;
  QStatusBar bar(&window);
  TPaintBox box(&window);
  box.resize(100, 100);
  QImage picture(100, 100, QImage::Format_RGB32);
  picture.fill(Qt::white);
  box.SetPicture(picture);
  THoverReadout readout(&box, &bar);

  // Just over the size that is built at once.
  const int32_t n = 320;
  ASSERT_GT(2u * n * n, THoverReadout::kAtOnceElements);
  readout.SetMap(SquaresMap(n), {0, 0, static_cast<long double>(n), static_cast<long double>(n)});
  // At once: the coordinates, and the value as soon as the lookup is there.
  MoveMouse(&box, QPoint(10, 89));
  EXPECT_TRUE(bar.currentMessage().startsWith("X 34   Y 34")) << bar.currentMessage().toStdString();
  QTRY_VERIFY_WITH_TIMEOUT(readout.LookupReady(), 60000);
  MoveMouse(&box, QPoint(10, 89));
  EXPECT_EQ(bar.currentMessage(), "X 34   Y 34   Value 67   band below 320");
  // A new map drops the old lookup; a small one is ready at once.
  readout.SetMap(SquaresMap(10), {0, 0, 10, 10});
  EXPECT_TRUE(readout.LookupReady());
  MoveMouse(&box, QPoint(95, 4));
  EXPECT_EQ(bar.currentMessage(), "X 9.6   Y 9.6   Value 19   band above 10");
}

}  // namespace
