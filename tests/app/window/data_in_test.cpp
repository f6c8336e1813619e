// The window's data in: opening files (menu, drop), the growing grid, paste,
// copy and delete with undo, saving the grid's data, the note about rows a
// run did not read, and what the window remembers.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>
#include <QUrl>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/window/data_files.h"
#include "app/window/file_dialogs.h"
#include "app/window/main_window.h"
#include "app/window/paint_box.h"
#include "app/window/run_abandon.h"
#include "app/window/run_status.h"
#include "app/window/string_grid.h"
#include "app/window/window_settings.h"
#include "platform/message_pump.h"
#include "platform/run_progress.h"
#include "window_fixture.h"

namespace {

using Rows = std::vector<std::vector<QString>>;

// Feeds data into a real window by file, drop, clipboard and keyboard, then checks the grid, the
// title, the status bar and the picture. File questions are answered from answer and noted in
// questions, and error messages are collected in recorded, so no dialog waits for a user. Grid row
// 0 holds the headings and data starts at row 1; cells are addressed column first. Tests that
// press keys call Show first, since key input needs an active window and a focused widget. Later
// tests replace the message pump to watch a file while it is being read.
class DataIn : public ::testing::Test, protected AnsweredFileQuestions {
 protected:
  QString Path(const char* name) const { return dir_.filePath(name); }
  // Binary mode keeps the line ends exactly as the test wrote them on every platform.
  QString Write(const char* name, const std::string& text) const {
    std::ofstream(Path(name).toStdString(), std::ios::binary) << text;
    return Path(name);
  }
  // A failed assertion here leaves only this helper; the test that called it goes on.
  void Show() {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  // Grid rows first .. last, as texts.
  Rows GridRows(int32_t first, int32_t last) const {
    Rows rows;
    for (int32_t row = first; row <= last; ++row)
      rows.push_back(
          {form.gData->Cells(0, row), form.gData->Cells(1, row), form.gData->Cells(2, row)});
    return rows;
  }
  Rows AllRows() const { return GridRows(0, form.gData->RowCount() - 1); }
  // Focus comes first, so that the keys a test sends next start from the grid.
  void SelectCell(int32_t col, int32_t row) {
    form.gData->setFocus();
    form.gData->SelectCells(col, row, col, row);
  }
  // The first key opens the cell editor, the others go to it.
  void TypeIntoCell(const QString& text) {
    // For "42" the grid receives the 4 and the editor, which has the focus by then, receives the
    // 2.
    QTest::keyClick(form.gData, text[0].toLatin1());
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
  }
  // Only the passing message is read here. The run's account is in a label of its own, which
  // RunText reads.
  QString Status() const { return form.statusBar()->currentMessage(); }
  // The run's account in the status bar, its time written "T".
  QString RunText() const {
    // The time differs from run to run, so it is replaced before the text is compared.
    return form.RunStatus->Text()->text().replace(QRegularExpression(" in [0-9.]+ s"), " in T s");
  }

  // Members are built from here down and destroyed from the bottom up, so the application and the
  // sandbox are there before the window and outlast it.
  QApplication& app = App();  // before any widget
  SettingsSandbox sandbox;
  RecordedMessages recorded;
  TfrmPlotContours form;

 private:
  QTemporaryDir dir_;
};

// count points (distinct up to 101 x 97 of them) with values from 0 to 999.
std::string PointsText(int count) {
  // Row i = 1 is 37;53;7. A point comes back after 101 * 97 = 9797 rows, so longer texts contain
  // repeats. The value is computed in 64 bits because 7 * i * i passes the 32-bit limit before i
  // reaches 20000.
  std::ostringstream text;
  text << "x;y;depth\n";
  for (int i = 0; i < count; ++i)
    text << (i * 37) % 101 << ';' << (i * 53) % 97 << ';' << (int64_t{i} * i * 7) % 1000 << '\n';
  return text.str();
}

TEST_F(DataIn, OpensAFileIntoTheGridAndPlotsItAsRenderDoes) {
  answer = Write("survey.csv", PointsText(150));
  form.Actions.Open->trigger();
  ASSERT_TRUE(recorded.messages.empty()) << recorded.messages.front().toStdString();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_FALSE(questions[0].Save);
  EXPECT_EQ(form.windowTitle(), "survey.csv — Contour Plotting");
  // 150 points and the heading row, so the grid has grown from its usual 100 rows.
  EXPECT_EQ(form.gData->RowCount(), 151);
  // The file's own headings, x, y and depth, do not replace the grid's.
  EXPECT_EQ(GridRows(0, 2), (Rows{{"X", "Y", "Value"}, {"0", "0", "0"}, {"37", "53", "7"}}));

  form.bCreateContours->click();
  ASSERT_TRUE(recorded.messages.empty()) << recorded.messages.front().toStdString();
  EXPECT_EQ(RunText(), "Plotted 150 points, 264 triangles, 9 levels in T s");

  const QString png = Path("render.png");
  std::ostringstream out, err;
  ASSERT_EQ(RunCommandLine({answer.toStdString(), "--output", png.toStdString()}, out, err),
            kExitSuccess)
      << err.str();
  // Images of different formats never compare equal, so both are converted first. PNG loses
  // nothing, so the pixels must match exactly.
  EXPECT_EQ(form.pbContours->Picture().convertToFormat(QImage::Format_RGB32),
            QImage(png).convertToFormat(QImage::Format_RGB32));

  // Undo takes the load back.
  form.gData->UndoStack()->undo();
  EXPECT_EQ(form.gData->RowCount(), 100);
  EXPECT_EQ(GridRows(5, 5), (Rows{{"50", "50", "1000"}}));
}

TEST_F(DataIn, ReadsDecimalCommasWhateverTheProgramSeparator) {
  // The fields are split at semicolons, which leaves the comma free to be the decimal sign: 2,5
  // arrives in the grid as 2.5.
  form.OpenDataFile(Write("komma.csv", "X;Y;Wert\n0;0;0\n2,5;0;1,5\n2,5;2,5;3\n"));
  EXPECT_EQ(GridRows(1, 3), (Rows{{"0", "0", "0"}, {"2.5", "0", "1.5"}, {"2.5", "2.5", "3"}}));
  form.bCreateContours->click();
  EXPECT_TRUE(recorded.messages.empty());
  EXPECT_EQ(RunText(), "Plotted 3 points, 1 triangle, 9 levels in T s");
}

TEST_F(DataIn, ABadFileLeavesTheGridAsItWas) {
  const Rows before = AllRows();
  // The line in the message is the file's own, with heading and blank lines counted: the bad field
  // stands after a heading, one point and an empty line, hence 4. The second file has no heading,
  // so its short line is 2.
  for (const auto& [name, text, line] :
       {std::tuple{"bad.csv", "X,Y,V\n1,2,3\n\n4,abc,6\n",
                   ":4: 'abc' is not a valid floating point value"},
        std::tuple{"short.csv", "1,2,3\n1,2\n", ":2: expected 3 fields (X, Y, value), found 2"}}) {
    recorded.messages.clear();
    answer = Write(name, text);
    form.Actions.Open->trigger();
    EXPECT_EQ(recorded.messages, std::vector<QString>{answer + line});
    EXPECT_EQ(AllRows(), before);
    EXPECT_EQ(form.windowTitle(), "Contour Plotting");
  }
  answer.clear();  // cancelled: nothing happens
  recorded.messages.clear();
  form.Actions.Open->trigger();
  EXPECT_TRUE(recorded.messages.empty());
  // Neither the failed openings nor the cancelled one may leave a step to undo.
  EXPECT_FALSE(form.gData->UndoStack()->canUndo());
}

TEST_F(DataIn, ADroppedFileIsOpened) {
  const QString path = Write("dropped.txt", "1 2 3\n4 5 6\n7 8 10\n");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  // A drop is preceded by a drag entering the window, so that event is sent and checked first.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  // Row 4 held a default point before. Its being empty shows that a load replaces the old data and
  // doesn't just write over the first rows.
  EXPECT_EQ(GridRows(1, 4),
            (Rows{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}, {"", "", ""}}));
  EXPECT_EQ(form.windowTitle(), "dropped.txt — Contour Plotting");

  QMimeData text;
  text.setText("1 2 3");
  QDragEnterEvent textEnter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // Starts as refused, so only the window could turn it into accepted.
  textEnter.ignore();
  QApplication::sendEvent(&form, &textEnter);
  EXPECT_FALSE(textEnter.isAccepted());
}

TEST_F(DataIn, PastesABlockFromTheSelectedCellGrowingTheGrid) {
  Show();
  // The cases fix which separator wins: a tab over a semicolon, a semicolon over a comma, and a
  // comma when it is alone. They also show that a missing last line end still gives a row and that
  // a carriage return doesn't end up in a cell.
  struct Case {
    QString clipboard;
    Rows rows;  // rows 98 .. 101 after the paste at (1, 98)
  } cases[] = {
      {"1\t2\n3\t4\n5\t6\n7\t8\n",
       {{"", "1", "2"}, {"", "3", "4"}, {"", "5", "6"}, {"", "7", "8"}}},
      {"1,2\r\n3,4", {{"", "1", "2"}, {"", "3", "4"}}},
      {"1,5;2\n", {{"", "1,5", "2"}, {"", "", ""}}},
      // A tab wins over a semicolon, which stays in its cell.
      {"1;5\t2\n", {{"", "1;5", "2"}, {"", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard.toStdString());
    QApplication::clipboard()->setText(c.clipboard);
    SelectCell(1, 98);
    QTest::keyClick(form.gData, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(GridRows(98, 97 + static_cast<int32_t>(c.rows.size())), c.rows);
    // Four rows pasted at row 98 end at row 101, so the count becomes 98 + 4 = 102. One or two
    // rows fit, and the count stays at 100.
    EXPECT_EQ(form.gData->RowCount(),
              std::max<int32_t>(100, 98 + static_cast<int32_t>(c.rows.size())));
    EXPECT_EQ(form.gData->CurrentCell(), QPoint(1, 98));
    form.Actions.Undo->trigger();
    // One Undo takes back both the texts and the rows the paste added.
    EXPECT_EQ(form.gData->RowCount(), 100);
    EXPECT_EQ(GridRows(98, 99), (Rows{{"", "", ""}, {"", "", ""}}));
  }
  // A block wider than the grid loses its extra columns, and says so.
  QApplication::clipboard()->setText("1\t2\t3\t4\n");
  // Starting at column 0, the three columns take 1, 2 and 3, and the fourth field has nowhere to
  // go.
  SelectCell(0, 1);
  QTest::keyClick(form.gData, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(GridRows(1, 1), (Rows{{"1", "2", "3"}}));
  EXPECT_EQ(Status(), "1 pasted column(s) beyond Value left out");
}

TEST_F(DataIn, CopiesAndDeletesTheSelectedBlock) {
  Show();
  form.gData->setFocus();
  // Columns 1 to 2 of rows 2 to 3.
  form.gData->SelectCells(1, 2, 2, 3);
  QTest::keyClick(form.gData, Qt::Key_C, Qt::ControlModifier);
  // Tabs separate the cells, and each row, the last one included, ends with a line end.
  EXPECT_EQ(QApplication::clipboard()->text(), "0\t0\n100\t0\n");
  QTest::keyClick(form.gData, Qt::Key_Delete);
  // Delete empties the cells but keeps the rows: row 4 has not moved up.
  EXPECT_EQ(GridRows(1, 4),
            (Rows{{"0", "0", "0"}, {"100", "", ""}, {"100", "", ""}, {"0", "100", "0"}}));
  form.Actions.Undo->trigger();
  EXPECT_EQ(GridRows(2, 3), (Rows{{"100", "0", "0"}, {"100", "100", "0"}}));
  form.Actions.Redo->trigger();
  EXPECT_EQ(GridRows(2, 2), (Rows{{"100", "", ""}}));
}

TEST_F(DataIn, TabAndEnterPastTheLastRowAddARow) {
  Show();
  // The last cell of a 100-row grid, so the next Tab has nowhere to go without a new row.
  SelectCell(2, 99);
  QTest::keyClick(form.gData, Qt::Key_Tab);
  EXPECT_EQ(form.gData->RowCount(), 101);
  EXPECT_EQ(form.gData->CurrentCell(), QPoint(0, 100));
  EXPECT_EQ(GridRows(1, 1), (Rows{{"0", "0", "0"}}));  // nothing wrapped round

  // Typing, then Enter: the text is kept and a new row follows.
  TypeIntoCell("42");
  // The key goes to the cell editor, which has the focus while typing, not to the grid.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Lets whatever the key press queued run before the cell is read.
  QApplication::processEvents();
  EXPECT_EQ(form.gData->Cells(0, 100), "42");
  EXPECT_EQ(form.gData->RowCount(), 102);
  EXPECT_EQ(form.gData->CurrentCell(), QPoint(0, 101));
  // Enter outside the editor moves down too.
  QTest::keyClick(form.gData, Qt::Key_Return);
  EXPECT_EQ(form.gData->RowCount(), 103);
  // Typing is undone like the rest.
  form.Actions.Undo->trigger();
  EXPECT_EQ(form.gData->Cells(0, 100), "");
}

TEST_F(DataIn, CtrlReturnWhileTypingPlotsWhatWasTyped) {
  Show();
  SelectCell(2, 5);
  // Row 5 is the middle point, whose value was 1000. Turning the peak into a pit makes the typed
  // text visible in the picture.
  TypeIntoCell("-1000");
  // Sent to the open editor: the text has to reach the cell before the plot starts, or the old
  // peak would be drawn.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(form.gData->Cells(2, 5), "-1000");
  ASSERT_FALSE(form.pbContours->Picture().isNull());
  EXPECT_EQ(form.pbContours->Picture().pixelColor(168, 192), QColor(0, 0, 255));  // a pit now
}

TEST_F(DataIn, SavedDataOpensBackUnchanged) {
  // Spaces, a plus sign, a bare leading point and both exponent letters must come back as typed,
  // not rewritten as tidier numbers.
  const Rows typed = {
      {"0", " 0 ", "1e3"}, {"100", "0", "-.5"}, {"100", "100", "+7"}, {"0", "100", "2E-3"}};
  // A comma inside a heading must not be taken for a separator when the saved file is read again.
  form.gData->SetCells(0, 0, "East, m");
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t col = 0; col < 3; ++col) form.gData->SetCells(col, row + 1, typed[row][col]);
  answer = Path("saved.csv");
  form.Actions.SaveDataAs->trigger();
  ASSERT_TRUE(recorded.messages.empty()) << recorded.messages.front().toStdString();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].Save);
  EXPECT_EQ(form.windowTitle(), "saved.csv — Contour Plotting");

  // Emptied first, so that the rows compared below can only come from the file.
  form.bClear->click();
  answer = Path("saved.csv");
  form.Actions.Open->trigger();
  ASSERT_TRUE(recorded.messages.empty()) << recorded.messages.front().toStdString();
  EXPECT_EQ(GridRows(1, 6),
            (Rows{typed[0], typed[1], typed[2], typed[3], {"50", "50", "1000"}, {"", "", ""}}));
  EXPECT_EQ(form.gData->RowCount(), 100);
}

TEST_F(DataIn, SavingRefusesACellThatWouldNotReadBack) {
  form.gData->SetCells(1, 3, "abc");
  answer = Path("never.csv");
  form.Actions.SaveDataAs->trigger();
  EXPECT_EQ(recorded.messages,
            std::vector<QString>{"row 3, column Y: 'abc' is not a valid floating point value"});
  EXPECT_TRUE(questions.empty());  // refused before asking for a name
  EXPECT_FALSE(QFile::exists(answer));
  // The selection moves to the offending cell, at column 1, row 3, which is the cell the message
  // names.
  EXPECT_EQ(form.gData->CurrentCell(), QPoint(1, 3));
}

TEST_F(DataIn, TheStatusBarNamesRowsARunDidNotReadBehindWhatItPlotted) {
  Show();
  const QString plotted = "Plotted 5 points, 4 triangles, 9 levels in T s";
  // Each cell is column, row, text. Reading stops at row 6 in all the cases; the note starts at
  // the first row with something in it. With cells in rows 8 and 10 it therefore says 8 to 10 and
  // passes over the empty row 7. A row with a Y but no X stops the reading too, and the note gives
  // that as the reason.
  struct Case {
    std::vector<std::tuple<int32_t, int32_t, QString>> cells;
    QString text;
  } cases[] = {
      {{}, plotted},
      {{{0, 8, "1"}, {2, 10, "2"}}, plotted + "; rows 8 to 10 after the empty row 6 were not read"},
      {{{1, 99, "1"}}, plotted + "; row 99 after the empty row 6 was not read"},
      {{{1, 6, "1"}, {1, 7, "1"}}, plotted + "; rows 6 to 7 were not read: row 6 has no X"},
  };
  for (const Case& c : cases) {
    // Brings back the five default points, and the loop then empties everything below, so no case
    // sees the cells of the one before.
    form.FormCreate();
    for (int32_t row = 6; row < 100; ++row)
      for (int32_t col = 0; col < 3; ++col) form.gData->SetCells(col, row, "");
    for (const auto& [col, row, text] : c.cells) form.gData->SetCells(col, row, text);
    // A passing note shown before the run does not hide what the run says.
    form.statusBar()->showMessage("a passing note");
    form.bCreateContours->click();
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_EQ(RunText(), c.text);
    // The passing note has to be gone, since it would cover the run's label.
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(form.RunStatus->Text()->isVisible());
  }
}

TEST_F(DataIn, AMillionRowsLoadIntoTheGrid) {
  std::string text;
  // The longest line, such as 999999,996,999999 with its line end, takes 18 bytes, so a million
  // lines fit without the string growing.
  text.reserve(20'000'000);
  for (int i = 0; i < 1'000'000; ++i) {
    const std::string number = std::to_string(i);
    text += number + ',' + std::to_string(i % 997) + ',' + number + '\n';
  }
  form.OpenDataFile(Write("million.csv", text));
  ASSERT_TRUE(recorded.messages.empty());
  // The grid counts its heading row and the model beneath it doesn't, hence the difference of one.
  EXPECT_EQ(form.gData->RowCount(), 1'000'001);
  EXPECT_EQ(form.gData->model()->rowCount(), 1'000'000);
  EXPECT_EQ(form.gData->Cells(2, 1'000'000), "999999");
  Show();
  form.gData->scrollToBottom();
  QApplication::processEvents();
  SelectCell(2, 1'000'000);
  // Works at the far end of a big grid as in a small one: the row is added below the last.
  QTest::keyClick(form.gData, Qt::Key_Tab);
  EXPECT_EQ(form.gData->RowCount(), 1'000'002);
  // A single step brings back the 100 default rows, the added row included.
  form.gData->UndoStack()->undo();
  EXPECT_EQ(form.gData->RowCount(), 100);
}

// A pump that watches a file being read, as the window's would, and presses
// Esc on its first call when asked to.
TfrmPlotContours* gForm = nullptr;
// The pump takes no arguments, so the window and the notes reach it through these variables.
// WatchedReading resets them for each reading.
std::vector<QString> gSeen;
bool gPressEscape = false;

QString gCounted;  // the status once the reading has gone on for a while

void WatchReading() {
  gSeen.push_back(gForm->RunStatus->Text()->text());
  // Done once, on the first call at which a total is known. The wait handles events for twice the
  // progress interval, so the status has time to show a percentage.
  if (platform::CurrentProgress().Total > 0 && gCounted.isEmpty()) {
    QTest::qWait(2 * kProgressMilliseconds);
    gCounted = gForm->RunStatus->Text()->text();
  }
  EXPECT_TRUE(gForm->RunStatus->CancelButton()->isVisible());
  // gSeen already holds this call's entry, so a size of 1 means the first call.
  if (gPressEscape && gSeen.size() == 1) gForm->PictureActions.CancelRun->trigger();
  // Comes last, so that a cancel pressed just above ends the reading within the same call. That is
  // why the Esc test finds exactly one entry in gSeen.
  ThrowIfRunsAbandoned();
}

// Installs the pump for one reading and removes it at the end of the scope, however that is left.
// The notes are shared, so only one may exist at a time, and the form must outlive it.
struct WatchedReading {
  WatchedReading(TfrmPlotContours& form, bool pressEscape) {
    gForm = &form;
    gSeen.clear();
    gCounted.clear();
    gPressEscape = pressEscape;
    platform::SetMessagePump(WatchReading);
  }
  ~WatchedReading() { platform::SetMessagePump(nullptr); }
};

TEST_F(DataIn, AFileIsReadWhileTheWindowHandlesEventsAndShowsHowFar) {
  Show();
  const QString path = Write("big.csv", PointsText(20'000));
  {
    // The inner scope removes the pump before the checks, which would otherwise run with the
    // watcher still in place.
    WatchedReading watch(form, false);
    form.OpenDataFile(path);
  }
  ASSERT_TRUE(recorded.messages.empty());
  ASSERT_GE(gSeen.size(), 5u);  // the file's chunks, then every few thousand lines
  const QString ellipsis(QChar(0x2026));
  EXPECT_EQ(gSeen.front(), "Reading the file" + ellipsis);
  EXPECT_TRUE(gCounted.startsWith("Reading the file: ") && gCounted.endsWith("%" + ellipsis))
      << gCounted.toStdString();
  EXPECT_EQ(form.RunStatus->Text()->text(), "Opened big.csv: 20000 points");
  EXPECT_FALSE(form.RunStatus->CancelButton()->isVisible());
  // Points repeat after 9797 rows, yet all 20000 are kept: loading doesn't merge equal points.
  EXPECT_EQ(form.gData->RowCount(), 20'001);
  EXPECT_EQ(form.windowTitle(), "big.csv — Contour Plotting");
}

TEST_F(DataIn, EscapeWhileAFileIsReadLeavesTheGridAsItWas) {
  Show();
  form.OpenDataFile(Write("first.csv", "1,2,3\n4,5,6\n7,8,8\n"));
  // Taken after a first load, so that a cancelled reading is measured against a named file's data
  // and not just the defaults.
  const Rows before = AllRows();
  {
    WatchedReading watch(form, true);
    form.OpenDataFile(Write("big.csv", PointsText(20'000)));
  }
  EXPECT_TRUE(recorded.messages.empty());
  EXPECT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(AllRows(), before);
  EXPECT_EQ(form.windowTitle(), "first.csv — Contour Plotting");
  EXPECT_EQ(form.RunStatus->Text()->text(), "Reading big.csv cancelled; the grid is kept");
  EXPECT_EQ(form.gData->UndoStack()->count(), 1);  // the first load only
  // A file whose reading was cancelled doesn't join the recent files.
  EXPECT_EQ(form.Settings->RecentFiles(), QStringList{Path("first.csv")});
  EXPECT_FALSE(form.PictureActions.CancelRun->isEnabled());
  // The next reading is not abandoned.
  form.OpenDataFile(Path("big.csv"));
  EXPECT_EQ(form.gData->RowCount(), 20'001);
}

TEST_F(DataIn, UndoAndRedoOfALoadBringBackTheTitleWithTheGrid) {
  const QString untitled = "Contour Plotting";
  form.OpenDataFile(Write("a.csv", "1,1,1\n2,2,2\n3,1,3\n"));
  form.OpenDataFile(Write("b.csv", "5,5,5\n"));
  EXPECT_EQ(form.windowTitle(), "b.csv — Contour Plotting");
  form.bClear->click();  // keeps the name
  EXPECT_EQ(form.windowTitle(), "b.csv — Contour Plotting");
  // The steps continue from one another, so their order matters: back through the Clear and both
  // loads to the untitled default points, then forward again to b.csv before it was cleared.
  struct Step {
    QAction* action;
    QString title;
    QString firstX;  // cell (0, 1) after the step
  } steps[] = {
      {form.Actions.Undo, "b.csv — Contour Plotting", "5"},  // the Clear
      {form.Actions.Undo, "a.csv — Contour Plotting", "1"},  // the load of b.csv
      {form.Actions.Undo, untitled, "0"},  // the load of a.csv: the default points
      {form.Actions.Redo, "a.csv — Contour Plotting", "1"},
      {form.Actions.Redo, "b.csv — Contour Plotting", "5"},
  };
  for (const Step& step : steps) {
    step.action->trigger();
    EXPECT_EQ(form.windowTitle(), step.title);
    EXPECT_EQ(form.gData->Cells(0, 1), step.firstX);
  }
  // Saving names the grid's file without an undoable step.
  answer = Path("saved.csv");
  form.Actions.SaveDataAs->trigger();
  EXPECT_EQ(form.windowTitle(), "saved.csv — Contour Plotting");
  // The step undone is the load of b.csv, since saving added none. Redo then gives saved.csv, not
  // b.csv: the save renamed the state that Redo returns to.
  form.Actions.Undo->trigger();
  EXPECT_EQ(form.windowTitle(), "a.csv — Contour Plotting");
  form.Actions.Redo->trigger();
  EXPECT_EQ(form.windowTitle(), "saved.csv — Contour Plotting");
}

TEST_F(DataIn, TheWindowRemembersItsPlaceAndRecentFiles) {
  const QString first = Write("first.csv", "1,2,3\n");
  const QString second = Write("second.csv", "1,2,3\n");
  form.OpenDataFile(first);
  form.OpenDataFile(second);
  // Opening a file again moves it to the front instead of listing it twice, so the order expected
  // below is first, second.
  form.OpenDataFile(first);
  Show();
  form.setGeometry(QRect(QPoint(150, 130), QSize(800, 560)));
  QApplication::processEvents();
  // Read back after the events have run, because the window system may adjust the size or place
  // that was asked for.
  const QRect geometry = form.geometry();
  // The old window must be closed before the next one is built and looks up the remembered place.
  form.close();

  TfrmPlotContours next;
  EXPECT_EQ(next.geometry(), geometry);
  EXPECT_EQ(next.Settings->RecentFiles(), (QStringList{first, second}));
  EXPECT_EQ(next.Settings->LastFolder(), QFileInfo(first).absolutePath());
  const QList<QAction*> recent = next.Actions.RecentMenu->actions();
  ASSERT_EQ(recent.size(), 2);
  // The ampersand makes the digit the entry's access key.
  EXPECT_EQ(recent[0]->text(), "&1 first.csv");
  recent[1]->trigger();
  EXPECT_EQ(next.windowTitle(), "second.csv — Contour Plotting");
}

}  // namespace
