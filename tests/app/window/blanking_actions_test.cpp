// The Map menu's blanking items in the real window, offscreen: they are in
// the menu, a change marks the map stale until the next Create, which
// applies it, bad input is refused with its message, and the choice is
// remembered for the next start.
#include "app/window/blanking_actions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "app/window/main_window.h"
#include "app/window/paint_box.h"
#include "app/window/stale_map.h"
#include "window_fixture.h"

namespace {

// Drives the blanking choices of a real window through its menu actions and its Blanking object,
// then looks at the actions' state, the stale mark and the drawn picture. A choice takes effect on
// the picture only when Create clicks the button, so the tests compare before and after it. The
// members are built in order: the application, then the settings sandbox, then the window that
// depends on both. Boundary files are written into a temporary folder that goes with the fixture.
class BlankingActions : public ::testing::Test {
 protected:
  QApplication& app = App();  // before any widget
  SettingsSandbox sandbox;
  RecordedMessages recorded;
  // Held by pointer so that a test can destroy the window and build another, as a restart would.
  std::unique_ptr<TfrmPlotContours> form = std::make_unique<TfrmPlotContours>();
  QTemporaryDir dir;

  QString Write(const char* name, const char* text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(dir.filePath(name).toStdString()) << text;
    return dir.filePath(name);
  }
  // Gives null when no action has that object name. Only the first test checks for it; the others
  // follow the pointer directly.
  QAction* Action(const char* name) { return form->findChild<QAction*>(name); }
  void Create() { form->bCreateContours->click(); }
};

TEST_F(BlankingActions, AreInTheMapMenuOffAtFirstStart) {
  for (const char* name : {"BlankLongTriangles", "Boundary", "ClearBoundary", "FillHull"}) {
    QAction* action = Action(name);
    ASSERT_NE(action, nullptr) << name;
    EXPECT_TRUE(form->Actions.MapMenu->actions().contains(action)) << name;
    EXPECT_FALSE(action->isChecked()) << name;
  }
  EXPECT_FALSE(Action("ClearBoundary")->isEnabled());
  EXPECT_FALSE(IsBlanking(form->Blanking->Blanking()));
}

TEST_F(BlankingActions, AChangeMarksTheMapStaleUntilTheNextCreate) {
  Create();
  ASSERT_FALSE(form->StaleMap->IsStale());
  Action("FillHull")->trigger();
  EXPECT_TRUE(form->Blanking->Blanking().FillHull);
  EXPECT_TRUE(form->StaleMap->IsStale());
  Create();
  EXPECT_FALSE(form->StaleMap->IsStale());
}

TEST_F(BlankingActions, ABoundaryBlanksTheMapAtTheNextCreate) {
  Create();
  const QImage whole = form->pbContours->Picture();
  // The pixel must be coloured to begin with, or finding it white later would prove nothing.
  ASSERT_NE(whole.pixelColor(320, 192), QColor(Qt::white));
  // The ring keeps what lies left of x = 50, the middle of the default points. Pixel 320 is to the
  // right of it and must turn white, while pixel 10 lies inside and keeps its colour.
  const QString left = Write("left.txt", "-1000,-1000\n50,-1000\n50,1000\n-1000,1000\n");
  QString error;
  ASSERT_TRUE(form->Blanking->SetBoundaryFile(left, &error)) << error.toStdString();
  EXPECT_TRUE(Action("Boundary")->isChecked());
  EXPECT_EQ(form->pbContours->Picture(), whole);  // not before Create
  Create();
  EXPECT_EQ(form->pbContours->Picture().pixelColor(320, 192), QColor(Qt::white));
  EXPECT_EQ(form->pbContours->Picture().pixelColor(10, 192), whole.pixelColor(10, 192));
  // Cleared, the whole map comes back.
  Action("ClearBoundary")->trigger();
  Create();
  EXPECT_EQ(form->pbContours->Picture(), whole);
}

TEST_F(BlankingActions, RefusesBadInputWithItsMessage) {
  QString error;
  EXPECT_FALSE(form->Blanking->SetLongestEdge("ten", &error));
  EXPECT_TRUE(error.contains("'ten'")) << error.toStdString();
  EXPECT_FALSE(Action("BlankLongTriangles")->isChecked());
  // Taken in this order the ring crosses itself: the edge from (4,0) to (0,4) meets the closing
  // edge from (4,4) to (0,0) at (2,2).
  const QString crossing = Write("crossing.txt", "0,0\n4,0\n0,4\n4,4\n");
  EXPECT_FALSE(form->Blanking->SetBoundaryFile(crossing, &error));
  EXPECT_TRUE(error.contains("crossing.txt")) << error.toStdString();
  // A refused file must not leave a half-accepted boundary behind.
  EXPECT_EQ(form->Blanking->Blanking().Boundary, nullptr);
  // Empty or 0 turns blanking by length off.
  EXPECT_TRUE(form->Blanking->SetLongestEdge("12.5", &error));
  EXPECT_EQ(form->Blanking->Blanking().LongerThan, 12.5L);
  EXPECT_TRUE(Action("BlankLongTriangles")->isChecked());
  EXPECT_TRUE(form->Blanking->SetLongestEdge("0", &error));
  EXPECT_EQ(form->Blanking->Blanking().LongerThan, 0);
}

TEST_F(BlankingActions, TheChoiceIsRememberedForTheNextStart) {
  QString error;
  const QString square = Write("square.txt", "0,0\n1,0\n1,1\n0,1\n");
  ASSERT_TRUE(form->Blanking->SetLongestEdge("40", &error));
  ASSERT_TRUE(form->Blanking->SetBoundaryFile(square, &error));
  Action("FillHull")->trigger();
  // The old window must be gone first. Assigning straight away would build the new one while the
  // old one still lived. Create is not clicked in this test, so the choices must be remembered
  // without a plot.
  form.reset();
  form = std::make_unique<TfrmPlotContours>();
  const TBlanking& again = form->Blanking->Blanking();
  EXPECT_EQ(again.LongerThan, 40);
  EXPECT_TRUE(again.FillHull);
  ASSERT_NE(again.Boundary, nullptr);
  EXPECT_EQ(form->Blanking->BoundaryPath(), square);
  EXPECT_TRUE(Action("FillHull")->isChecked());
}

}  // namespace
