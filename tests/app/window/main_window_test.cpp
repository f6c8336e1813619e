/*
 * Builds the real main window and checks it through its widget pointers, the grid's model and the
 * pixels of its two paint boxes. The base fixture serves the tests of names, geometry, defaults,
 * grid editing and focus order. The fixture derived from it also collects error messages in a
 * list, so a failing run can be compared with an expected text instead of stopping at a modal box.
 * A run starts from a button click or a key and has ended when that call returns. The last tests
 * install a message pump that acts in the middle of a run and finds the window through globals,
 * which have to be set before the pump is installed.
 */
#include "app/window/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/window/handler_errors.h"
#include "app/window/paint_box.h"
#include "app/window/run_abandon.h"
#include "app/window/string_grid.h"
#include "platform/message_pump.h"
#include "window_fixture.h"

namespace {

// Gives each test a fresh window. Members are constructed in declaration order and destroyed in
// reverse, so the sandbox exists before the form is built and outlives it; keep the form last.
class MainWindow : public ::testing::Test {
 protected:
  QApplication& app = App();  // before any widget
  SettingsSandbox sandbox;
  TfrmPlotContours form;

  // Resizes the window so that its client area gets the given size.
  void ResizeClientArea(int width, int height) {
    // The window is taller than its client area by whatever surrounds it, such as the menu and
    // status bars. Measuring the difference at run time keeps the helper independent of the
    // style's bar heights.
    const QSize bars = form.size() - form.ClientArea->size();
    form.resize(width + bars.width(), height + bars.height());
    // The new size reaches the child widgets through posted layout events, so geometry read before
    // this call could still be the old one.
    QApplication::processEvents();
  }

  // Reads the grid from row 0, so the title row comes first and the data starts at index 1. Cells
  // takes the column before the row.
  std::vector<std::vector<QString>> GridTexts() const {
    std::vector<std::vector<QString>> rows;
    for (int32_t row = 0; row < form.gData->RowCount(); ++row)
      rows.push_back(
          {form.gData->Cells(0, row), form.gData->Cells(1, row), form.gData->Cells(2, row)});
    return rows;
  }
};

TEST_F(MainWindow, ControlsCarryTheirNames) {
  EXPECT_EQ(form.objectName(), "frmPlotContours");
  const std::map<QString, QWidget*> controls = {
      {"pDisplay", form.pDisplay},
      {"pbContours", form.pbContours},
      {"Panel2", form.Panel2},
      {"Panel3", form.Panel3},
      {"pbKey", form.pbKey},
      {"pGrid", form.pGrid},
      {"gData", form.gData},
      {"Panel1", form.Panel1},
      {"Label1", form.Label1},
      {"eContours", form.eContours},
      {"bCreateContours", form.bCreateContours},
      {"bClear", form.bClear},
  };
  // findChild searches the whole tree below the form, so a control nested in panels is found by
  // name alone. Comparing pointers also catches a name given to the wrong widget.
  for (const auto& [name, widget] : controls) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(form.findChild<QWidget*>(name), widget);
  }
}

TEST_F(MainWindow, HasTheLayoutOfItsControls) {
  // Each entry holds the expected parent and the rectangle relative to that parent. The numbers
  // tile: 450 + 185 = 635 across the client area, 337 + 113 = 450 across pDisplay, and 384 + 38 =
  // 422 down. A change to one width therefore has to be matched by its neighbour.
  const std::map<QWidget*, std::pair<QWidget*, QRect>> layout = {
      {form.Panel1, {form.ClientArea, QRect(0, 384, 635, 38)}},
      {form.pGrid, {form.ClientArea, QRect(450, 0, 185, 384)}},
      {form.pDisplay, {form.ClientArea, QRect(0, 0, 450, 384)}},
      {form.pbContours, {form.pDisplay, QRect(0, 0, 337, 384)}},
      {form.Panel2, {form.pDisplay, QRect(337, 0, 113, 384)}},
      {form.Panel3, {form.Panel2, QRect(0, 0, 113, 273)}},
      {form.pbKey, {form.Panel3, QRect(1, 1, 111, 271)}},
      {form.gData, {form.pGrid, QRect(0, 0, 185, 384)}},
      {form.Label1, {form.Panel1, QRect(0, 9, 50, 13)}},  // grown to the left edge
      {form.eContours, {form.Panel1, QRect(56, 9, 41, 21)}},
      {form.bCreateContours, {form.Panel1, QRect(112, 8, 75, 25)}},
      {form.bClear, {form.Panel1, QRect(200, 8, 75, 25)}},
  };
  EXPECT_EQ(form.ClientArea->size(), QSize(635, 422));
  EXPECT_EQ(form.ClientArea->parentWidget(), &form);
  EXPECT_EQ(form.pos(), QPoint(122, 108));
  for (const auto& [widget, placement] : layout) {
    SCOPED_TRACE(widget->objectName().toStdString());
    EXPECT_EQ(widget->parentWidget(), placement.first);
    EXPECT_EQ(widget->geometry(), placement.second);
  }
  // The one-pixel frame explains the key's place: it starts at (1, 1), and the panel's 113 x 273
  // less a pixel on each side leaves 111 x 271.
  EXPECT_EQ(form.Panel3->frameShadow(), QFrame::Raised);
  EXPECT_EQ(form.Panel3->frameWidth(), 1);
}

TEST_F(MainWindow, ResizingKeepsTheKeyAndTheBars) {
  form.show();
  // The map takes up all the extra space. Of 900 pixels across, 185 go to the grid and 113 to the
  // key panel, leaving 602; of 600 down, the bottom panel keeps 38, leaving 562.
  ResizeClientArea(900, 600);
  EXPECT_EQ(form.ClientArea->size(), QSize(900, 600));
  EXPECT_EQ(form.pbContours->size(), QSize(602, 562));
  EXPECT_EQ(form.pbKey->geometry(), QRect(1, 1, 111, 271));
  EXPECT_EQ(form.Panel2->geometry(), QRect(602, 0, 113, 562));
  EXPECT_EQ(form.gData->geometry().size(), QSize(185, 562));
  EXPECT_EQ(form.pGrid->geometry(), QRect(715, 0, 185, 562));
  EXPECT_EQ(form.Panel1->geometry(), QRect(0, 562, 900, 38));
  EXPECT_EQ(form.bClear->geometry(), QRect(200, 8, 75, 25));
}

// The caption fits its box in the window's face, letters unsqueezed, and
// ends where it always did, just left of the edit box.
TEST_F(MainWindow, ContoursCaptionFitsWithoutSqueezing) {
  const QFont font = form.Label1->font();
  EXPECT_EQ(font.letterSpacing(), 0);
  EXPECT_LE(QFontMetrics(font).horizontalAdvance("Contours"), form.Label1->width());
  EXPECT_LE(QFontMetrics(font).height(), form.Label1->height());
  // QRect::right() is the left edge plus the width minus one, here 0 + 50 - 1 = 49. The edit box
  // begins at 56.
  EXPECT_EQ(form.Label1->geometry().right(), 49);
  EXPECT_TRUE(form.Label1->alignment() & Qt::AlignRight);
}

TEST_F(MainWindow, StartsWithTheDefaults) {
  EXPECT_EQ(form.windowTitle(), "Contour Plotting");
  EXPECT_EQ(form.eContours->text(), "9");
  EXPECT_EQ(form.Label1->text(), "Contours");
  EXPECT_EQ(form.bCreateContours->text(), "Create");
  EXPECT_EQ(form.bClear->text(), "Clear");

  // All 100 rows are compared, so a stray value below the five sample points fails the test too.
  std::vector<std::vector<QString>> expected(100, {"", "", ""});
  expected[0] = {"X", "Y", "Value"};
  expected[1] = {"0", "0", "0"};
  expected[2] = {"100", "0", "0"};
  expected[3] = {"100", "100", "0"};
  expected[4] = {"0", "100", "0"};
  expected[5] = {"50", "50", "1000"};
  EXPECT_EQ(GridTexts(), expected);
  // The title row is the header on screen.
  EXPECT_EQ(form.gData->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
            "Value");
  // The model leaves out the fixed title row, so its row 4 is the grid's row 5, the point (50, 50)
  // with value 1000.
  EXPECT_EQ(form.gData->model()->data(form.gData->model()->index(4, 2)).toString(), "1000");
}

TEST_F(MainWindow, GridIsAnEditableStringGrid) {
  TStringGrid& grid = *form.gData;
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.RowCount(), 100);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 0);
  EXPECT_EQ(grid.columnWidth(0), 53);
  EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ContiguousSelection);
  EXPECT_TRUE(grid.editTriggers() & QAbstractItemView::AnyKeyPressed);

  // An edit through the view lands in the cell (column, row + 1).
  EXPECT_TRUE(grid.model()->setData(grid.model()->index(6, 1), " 7 "));
  // The spaces around the 7 must survive: the grid stores text as typed and does not trim it. The
  // second check reads the same cell through the source the grid hands out.
  EXPECT_EQ(grid.Cells(1, 7), " 7 ");
  EXPECT_EQ(grid.CellSource().Cells(1, 7), " 7 ");

  // One fixed row is not part of the model, hence 299999 model rows for 300000 grid rows. The last
  // row must be writable, and the sample value in row 5 must survive the growth.
  grid.SetRowCount(300000);
  EXPECT_EQ(grid.model()->rowCount(), 299999);
  grid.SetCells(2, 299999, "5");
  EXPECT_EQ(grid.CellSource().Cells(2, 299999), "5");
  EXPECT_EQ(grid.Cells(0, 5), "50");
}

// Clearing blanks the title row along with the data, so the header text is gone as well, while the
// row count and the contour count stay. The second click shows that an already empty grid is
// accepted.
TEST_F(MainWindow, ClearEmptiesEveryCellTwice) {
  const std::vector<std::vector<QString>> empty(100, {"", "", ""});
  form.bClear->click();
  EXPECT_EQ(GridTexts(), empty);
  EXPECT_EQ(form.gData->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "");
  form.bClear->click();
  EXPECT_EQ(GridTexts(), empty);
  EXPECT_EQ(form.eContours->text(), "9");
}

TEST_F(MainWindow, TabOrderRunsGridCreateClearCount) {
  std::vector<QString> chain;
  // The focus chain is a ring, so the walk ends when it comes back to the form. isVisibleTo asks
  // whether a widget would be visible if the form were, which lets the test run without showing
  // the window.
  QWidget* widget = form.nextInFocusChain();
  while (widget != &form) {
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&form))
      chain.push_back(widget->objectName());
    widget = widget->nextInFocusChain();
  }
  EXPECT_EQ(chain, (std::vector<QString>{"gData", "bCreateContours", "bClear", "eContours"}));
}

TEST_F(MainWindow, PaintBoxesShowTheirLastPicture) {
  EXPECT_TRUE(form.pbKey->Picture().isNull());
  QImage picture(111, 271, QImage::Format_RGB32);
  picture.fill(QColor(200, 10, 20));
  form.pbKey->SetPicture(picture);
  EXPECT_EQ(form.pbKey->Picture(), picture);
  // grab() renders the widget itself, so this checks what is painted and not merely which image is
  // stored.
  QImage shown = form.pbKey->grab().toImage();
  EXPECT_EQ(shown.pixelColor(50, 100), QColor(200, 10, 20));
}

// "Create" with a reporter that records error messages instead of showing a
// modal box.
class CreateRun : public MainWindow {
 protected:
  // The reporter captures this fixture, so it must not stay installed after the test; the previous
  // one is kept for the destructor to put back.
  CreateRun() {
    previous_ = SetErrorReporter([this](QWidget*, const QString& m, const QString& hint) {
      messages.push_back(m);
      hints.push_back(hint);
    });
  }
  // Runs before the base fixture destroys the form, so no pump or reporter of a finished test is
  // left behind when the window goes away. Clearing the pump here also covers tests that end early
  // on a failed assertion.
  ~CreateRun() override {
    SetErrorReporter(previous_);
    platform::SetMessagePump(nullptr);
  }
  void ClickCreate() { form.bCreateContours->click(); }

  std::vector<QString> messages;
  std::vector<QString> hints;

 private:
  ErrorReporter previous_;
};

TEST_F(CreateRun, DrawsTheDefaultMapAndKeyIntoThePaintBoxes) {
  ClickCreate();
  EXPECT_TRUE(messages.empty());
  const QImage& plot = form.pbContours->Picture();
  const QImage& key = form.pbKey->Picture();
  // The sizes are asserted first because the pixel checks below need coordinates inside the
  // images.
  ASSERT_EQ(plot.size(), QSize(337, 384));
  ASSERT_EQ(key.size(), QSize(111, 271));
  // Pixel (168, 192) is the middle of a 337 x 384 map, where the sample point of value 1000 lies,
  // so it has the top band's red. The corner has value 0 and the lowest band's blue.
  EXPECT_EQ(plot.pixelColor(168, 192), QColor(255, 0, 0));
  EXPECT_EQ(plot.pixelColor(0, 0), QColor(0, 0, 255));
  EXPECT_EQ(key.pixelColor(10, 0), QColor(0, 0, 255));
  EXPECT_EQ(key.pixelColor(10, 270), QColor(255, 255, 255));
  EXPECT_EQ(form.pbContours->grab().toImage().pixelColor(168, 192), QColor(255, 0, 0));
  ClickCreate();  // a second run gives the same picture
  EXPECT_EQ(form.pbContours->Picture(), plot);
}

TEST_F(CreateRun, EnlargedWindowDrawsALargerPlotAndTheSameKey) {
  form.show();  // a hidden window is laid out only once shown
  ResizeClientArea(900, 600);
  ClickCreate();
  EXPECT_EQ(form.pbContours->Picture().size(), form.pbContours->size());
  EXPECT_GT(form.pbContours->Picture().width(), 337);
  EXPECT_EQ(form.pbKey->Picture().size(), QSize(111, 271));
}

TEST_F(CreateRun, ErrorsAreReportedAndThePicturesKept) {
  ClickCreate();
  // Held by value, so these stay the pictures of the good run whatever the box is given later.
  const QImage plot = form.pbContours->Picture();
  const QImage key = form.pbKey->Picture();
  struct Case {
    QString count;
    QString message;
  };
  // "abc" fails as text. "0" and "3e9" are readable numbers that fail as counts; 3e9 is above
  // 2147483647, the largest signed 32-bit integer.
  for (const Case& c : {Case{"abc", "'abc' is not a valid floating point value"},
                        Case{"0", "Invalid floating point operation"},
                        Case{"3e9", "Invalid floating point operation"}}) {
    // Emptied for each case, so the comparison below demands exactly one message per failed run.
    messages.clear();
    form.eContours->setText(c.count);
    ClickCreate();
    EXPECT_EQ(messages, std::vector<QString>{c.message});
    EXPECT_EQ(form.pbContours->Picture(), plot);
    EXPECT_EQ(form.pbKey->Picture(), key);
  }
  messages.clear();
  form.eContours->setText("9");
  form.bClear->click();
  ClickCreate();
  EXPECT_EQ(messages.size(), 1u);  // the empty grid
  EXPECT_TRUE(form.isEnabled());
}

TEST_F(CreateRun, F5AndCtrlReturnPressCreateFromAnywhere) {
  form.show();
  form.activateWindow();
  // Shortcuts are delivered to the active window, so the keys below would prove nothing if
  // activation failed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  struct Case {
    QWidget* focus;
    QKeyCombination key;
  };
  for (const Case& c : {Case{form.eContours, Qt::Key_F5}, Case{form.gData, Qt::Key_F5},
                        Case{form.eContours, Qt::CTRL | Qt::Key_Return},
                        Case{form.bClear, Qt::CTRL | Qt::Key_Return}}) {
    // Blanks the map first; a picture afterwards can then only come from the run that this key
    // started.
    form.pbContours->SetPicture({});
    c.focus->setFocus();
    QTest::keyClick(c.focus, c.key.key(), c.key.keyboardModifiers());
    EXPECT_FALSE(form.pbContours->Picture().isNull()) << c.focus->objectName().toStdString();
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindow, MenusShowEveryShortcut) {
  ASSERT_NE(form.menuBar(), nullptr);
  ASSERT_NE(form.statusBar(), nullptr);
  EXPECT_EQ(form.Actions.Create->shortcuts().value(0), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(form.Actions.Open->shortcut(), QKeySequence(QKeySequence::Open));
  for (QMenu* menu : form.menuBar()->findChildren<QMenu*>())
    for (QAction* action : menu->actions())
      if (!action->shortcut().isEmpty()) {
        // Qt can hide shortcuts in menus depending on platform and style, so the flag is checked
        // per action. findChildren is recursive, which brings in submenus.
        EXPECT_TRUE(action->isShortcutVisibleInContextMenu()) << action->text().toStdString();
      }
}

// Pumps that act in the middle of a run, as a user's click would.
TfrmPlotContours* gForm = nullptr;
// Counts pump calls across nested runs as well; each test resets it before installing its pump.
int gPumpCalls = 0;

// The count goes up before the click, so the pumps of the nested run see 1 or more and do not
// click again. Without that order the nesting would not end.
void ClickCreateOnFirstPump() {
  if (gPumpCalls++ == 0) gForm->bCreateContours->click();
}

// Asks the window to close once, then checks for abandonment at each pump, so the run is left by
// an exception from inside the pump.
void CloseOnFirstPump() {
  if (gPumpCalls++ == 0) gForm->close();
  ThrowIfRunsAbandoned();
}

TEST_F(CreateRun, NestedCreateRunsToTheEndAndTheOuterRunPaintsLast) {
  gForm = &form;
  gPumpCalls = 0;
  platform::SetMessagePump(ClickCreateOnFirstPump);
  ClickCreate();
  // More than one call shows that pumping went on after the click made in the first.
  EXPECT_GT(gPumpCalls, 1);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form.pbContours->Picture().pixelColor(168, 192), QColor(255, 0, 0));
}

TEST_F(CreateRun, ClosingDuringARunAbandonsItThenCloses) {
  form.show();
  gForm = &form;
  gPumpCalls = 0;
  platform::SetMessagePump(CloseOnFirstPump);
  ClickCreate();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(form.pbContours->Picture().isNull());  // the run never got to paint
  EXPECT_TRUE(form.isVisible());                     // the close waits for the event loop
  // Delivers the postponed close; until then the window has to stay up because the run was still
  // on the stack when close() was called.
  QCoreApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
  platform::SetMessagePump(nullptr);
  form.show();  // a later run is not abandoned
  ClickCreate();
  EXPECT_FALSE(form.pbContours->Picture().isNull());
}

// Hundreds of clicks on "Create" during a run: the nesting stays within its
// bound, the clicks beyond it ask for one more run, and the window ends idle
// with the right picture.
int gStormClicks = 0;
// The greatest run depth seen from inside a pump, where the runs in progress are still counted.
int gDeepest = 0;

// Each click may start a run that pumps again, so this function re-enters itself. Counting before
// clicking makes 300 the total over all depths and lets the storm end.
void ClickStormPump() {
  gDeepest = std::max(gDeepest, gForm->RunDepth());
  if (gStormClicks < 300) {
    ++gStormClicks;
    gForm->bCreateContours->click();
  }
}

TEST_F(CreateRun, AClickStormNestsRunsOnlyAFewDeep) {
  gForm = &form;
  gStormClicks = 0;
  gDeepest = 0;
  platform::SetMessagePump(ClickStormPump);
  ClickCreate();
  platform::SetMessagePump(nullptr);
  EXPECT_EQ(gStormClicks, 300);
  // Three is the outer run plus two nested in it. All 300 clicks were nevertheless made within the
  // one ClickCreate call, and the depth is back to 0 once it returns.
  EXPECT_EQ(gDeepest, 3);
  EXPECT_EQ(form.RunDepth(), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form.pbContours->Picture().pixelColor(168, 192), QColor(255, 0, 0));
  // The window is idle and usable afterwards.
  form.eContours->setText("abc");
  // A bad count must give exactly one message, which shows that this click started a run and that
  // no request left over from the storm added another.
  ClickCreate();
  EXPECT_EQ(messages, std::vector<QString>{"'abc' is not a valid floating point value"});
}

}  // namespace
