// The window keeps what is on screen true and loses nothing without a
// question: opening plots at once, a changed grid marks the map out of date,
// changed data asks before Close, Clear or Open drop it, pasted points read
// like a file, files with bad lines or extra columns open on purpose, and
// the small conveniences around them.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/window/data_files.h"
#include "app/window/export_dialog.h"
#include "app/window/file_dialogs.h"
#include "app/window/import_dialog.h"
#include "app/window/main_window.h"
#include "app/window/paint_box.h"
#include "app/window/run_status.h"
#include "app/window/save_question.h"
#include "app/window/split_handle.h"
#include "app/window/stale_map.h"
#include "app/window/string_grid.h"
#include "app/window/window_settings.h"
#include "platform/decimal_separator.h"
#include "window_fixture.h"

namespace {

using Rows = std::vector<std::vector<QString>>;

// Drives a whole TfrmPlotContours in which no test has to stop for a dialog: the save question is
// answered from reply and counted in asked, and hooks set by single tests stand in for the import
// dialog and the offer to skip bad lines. Expected maps come from running the command line's
// render on the same file, and grid contents are compared as rows of cell text.
class NothingLost : public ::testing::Test, protected AnsweredFileQuestions {
 protected:
  NothingLost() {
    // The lambda holds this and reads reply when the question comes up, so a test can change the
    // answer between two actions on the same window.
    previousQuestion_ = SetSaveQuestion([this](QWidget*) {
      ++asked;
      return reply;
    });
  }
  // The hooks and the decimal separator are set through free functions and outlast the fixture,
  // while the lambdas refer to the fixture or to a test's locals. This body runs before the
  // members are destroyed, so the hooks are already replaced when form goes.
  ~NothingLost() override {
    SetSaveQuestion(previousQuestion_);
    SetImportHook({});
    SetOfferReporter({});
    platform::SetDecimalSeparator('.');
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Binary mode keeps line ends exactly as the test spells them. The temporary stream closes at
  // the end of its statement, so the file is complete before its path is returned.
  QString Write(const QString& name, const std::string& text) const {
    std::ofstream(Path(name).toStdString(), std::ios::binary) << text;
    return Path(name);
  }
  // Both first and last are included. The points start at row 1, so GridRows(1, 5) covers the five
  // default ones.
  Rows GridRows(int32_t first, int32_t last) const {
    Rows rows;
    for (int32_t row = first; row <= last; ++row)
      rows.push_back(
          {form.gData->Cells(0, row), form.gData->Cells(1, row), form.gData->Cells(2, row)});
    return rows;
  }
  // Goes the user's way, through clipboard, focus, selection and menu action. The single selected
  // cell is where the block's top left corner lands, by default the first point's X.
  void Paste(const QString& text, int32_t col = 0, int32_t row = 1) {
    QApplication::clipboard()->setText(text);
    form.gData->setFocus();
    form.gData->SelectCells(col, row, col, row);
    form.Actions.Paste->trigger();
  }
  // The map as render draws it from the file at path.
  QImage Rendered(const QString& path) const {
    const QString png = Path("rendered.png");
    std::ostringstream out, err;
    // Rendering at the plot box's own size lets the two pictures be compared pixel for pixel. Both
    // sides are also converted to RGB32, because QImage equality takes the format into account.
    const QSize size = form.pbContours->size();
    EXPECT_EQ(RunCommandLine({path.toStdString(), "--output", png.toStdString(), "--size",
                              std::to_string(size.width()) + "x" + std::to_string(size.height())},
                             out, err),
              kExitSuccess)
        << err.str();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
  }
  QImage Shown() const { return form.pbContours->Picture().convertToFormat(QImage::Format_RGB32); }
  bool MarkedStale() const {
    // Asks isHidden rather than isVisible, because a child of a window that was never shown is not
    // visible even when its own label is switched on, and several tests never show the form.
    return !form.StaleMap->Label()->isHidden() && form.pbContours->Dimmed();
  }

  QApplication& app = App();  // before any widget
  // Members are built in the order declared, so sandbox and recorded are in place before form is
  // constructed and are destroyed after it.
  SettingsSandbox sandbox;
  RecordedMessages recorded;
  TfrmPlotContours form;
  // Cancel to begin with, so a question a test did not expect keeps the data instead of dropping
  // it.
  QMessageBox::StandardButton reply = QMessageBox::Cancel;  // what the save question answers
  // Runs on through a whole test, so the expected counts are totals, not counts per action.
  int asked = 0;

 private:
  QTemporaryDir dir_;
  TSaveQuestion previousQuestion_;
};

TEST_F(NothingLost, OpeningPlotsTheFileSoTheMapIsAlwaysTheOpenedData) {
  const QString a = Write("a.csv", "0,0,0\n100,0,10\n100,100,20\n0,100,30\n50,50,5\n");
  // Differs from a.csv in separator, heading, extent and values, so a map left over from the first
  // file could not match the second rendering.
  const QString b = Write("b.csv", "x;y;h\n0;0;9\n10;0;1\n10;10;4\n0;10;0\n3;6;7\n");
  form.OpenDataFile(a);
  EXPECT_EQ(Shown(), Rendered(a));
  form.OpenDataFile(b);
  ASSERT_TRUE(recorded.messages.empty()) << recorded.messages.front().toStdString();
  EXPECT_EQ(form.windowTitle(), "b.csv — Contour Plotting");
  EXPECT_EQ(Shown(), Rendered(b));
  EXPECT_EQ(form.RunStatus->Text()->text(), "Opened b.csv: 5 points");
  EXPECT_FALSE(MarkedStale());

  // Data that gives no map leaves the box blank, and the status says why.
  form.eContours->setText("none");
  form.OpenDataFile(a);
  // A failed plot after opening raises no message box; the reason goes to the status line. The
  // check below matches only the start of that text, leaving the wording of the reason free.
  EXPECT_TRUE(recorded.messages.empty());
  EXPECT_TRUE(form.pbContours->Picture().isNull());
  EXPECT_TRUE(form.RunStatus->Text()->text().startsWith("Opened a.csv: 5 points; not plotted: "))
      << form.RunStatus->Text()->text().toStdString();
  EXPECT_FALSE(form.PictureActions.ExportPicture->isEnabled());
}

TEST_F(NothingLost, AChangedGridMarksTheMapOutOfDateUntilTheNextCreate) {
  form.bCreateContours->click();
  EXPECT_FALSE(MarkedStale());
  const QImage plotted = form.pbContours->Picture();
  // Three routes to changed data: a paste, a cell written directly and a menu command. Each has to
  // set the mark by itself, since every round ends with a fresh map.
  for (auto change : std::vector<std::function<void()>>{
           [&] { Paste("1\t2\t3\n"); },
           [&] { form.gData->SetCells(2, 3, "7"); },
           [&] { form.Actions.DeleteRows->trigger(); },
       }) {
    change();
    EXPECT_TRUE(MarkedStale());
    EXPECT_EQ(form.StaleMap->Label()->text(), "The map shows the data of the last Create (F5)");
    EXPECT_EQ(form.pbContours->Picture(), plotted);  // the veil is the box's, not the picture's
    form.gData->UndoStack()->setClean();             // (Clear asks about changed data)
    form.bCreateContours->click();
    EXPECT_FALSE(MarkedStale());
    // Brings the starting points back, and the Create after it their map, because the next round
    // again compares the picture with plotted.
    form.FormCreate();
    form.bCreateContours->click();
  }
  // Rows merely added at the bottom change no data.
  form.gData->SetRowCount(form.gData->RowCount() + 1);
  EXPECT_FALSE(MarkedStale());
}

TEST_F(NothingLost, ClosingAfterAPasteAsksAndCancelKeepsTheWindowAndTheRows) {
  // Shown first, as the test later checks that a refused close leaves the window visible.
  form.show();
  Paste("5\t5\t5\n6\t7\t8\n");
  const Rows pasted = GridRows(1, 2);
  reply = QMessageBox::Cancel;
  EXPECT_FALSE(form.close());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(GridRows(1, 2), pasted);

  // Clear asks too; Cancel keeps the rows, Discard empties the grid.
  form.bClear->click();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(GridRows(1, 2), pasted);
  reply = QMessageBox::Discard;
  form.bClear->click();
  EXPECT_EQ(GridRows(1, 2), (Rows{{"", "", ""}, {"", "", ""}}));
  // An empty grid has nothing to lose: no question.
  EXPECT_TRUE(form.close());
  // One question from the first close and two from Clear make 3; closing over the emptied grid
  // added none.
  EXPECT_EQ(asked, 3);
}

TEST_F(NothingLost, SaveInTheQuestionSavesBeforeOpeningAnotherFile) {
  Paste("5\t5\t5\n6\t7\t8\n9\t1\t2\n");
  reply = QMessageBox::Save;
  // The file is expected as kept.csv, so saving has to add the ending itself.
  answer = Path("kept");  // typed without an ending
  form.OpenDataFile(Write("next.csv", "1,1,1\n2,2,2\n3,1,3\n"));
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(QFile::exists(Path("kept.csv")));
  EXPECT_EQ(form.windowTitle(), "next.csv — Contour Plotting");
  // The saved file holds the pasted rows; Cancel in the save dialog opens nothing.
  form.OpenDataFile(Path("kept.csv"));
  EXPECT_EQ(GridRows(1, 3), (Rows{{"5", "5", "5"}, {"6", "7", "8"}, {"9", "1", "2"}}));
  Paste("1\t1\t1\n");
  // An empty answer is a cancelled save dialog, while reply is still Save. The question is
  // answered, no file name follows, and the opening must be given up with title and pasted row
  // unchanged.
  answer.clear();
  form.OpenDataFile(Path("next.csv"));
  EXPECT_EQ(form.windowTitle(), "kept.csv — Contour Plotting");
  EXPECT_EQ(GridRows(1, 1), (Rows{{"1", "1", "1"}}));
}

TEST_F(NothingLost, PastedPointsReadLikeAFileInEitherDecimalConvention) {
  // Packs several file habits into one block: a heading, CRLF ends, a blank line, a quoted number,
  // decimal commas and spaces around a value.
  const QString block = "Rechtswert;Hochwert;Höhe\r\n0;0;0\r\n\r\n\"2,5\";0;1,5\r\n2,5;2,5; 3 \r\n";
  for (const char separator : {'.', ','}) {
    SCOPED_TRACE(separator);
    platform::SetDecimalSeparator(separator);
    const QString two = separator == '.' ? "2.5" : "2,5";
    const QString half = separator == '.' ? "1.5" : "1,5";
    form.FormCreate();
    Paste(block);
    ASSERT_TRUE(recorded.messages.empty()) << recorded.messages.front().toStdString();
    // Three points fill rows 1 to 3, and row 4 still holds the default point 0, 100, 0. So neither
    // the heading nor the blank line took up a row.
    EXPECT_EQ(GridRows(1, 4),
              (Rows{{"0", "0", "0"}, {two, "0", half}, {two, two, "3"}, {"0", "100", "0"}}));
    form.bCreateContours->click();
    EXPECT_TRUE(recorded.messages.empty());
    form.gData->UndoStack()->undo();
  }
  // Points written with decimal points paste in a program with decimal commas too.
  platform::SetDecimalSeparator(',');
  Paste("1.5\t2\t3.25\n");
  EXPECT_EQ(GridRows(1, 1), (Rows{{"1,5", "2", "3,25"}}));
}

TEST_F(NothingLost, APastedBlockThatCannotBeReadPastesNothingAndSaysWhere) {
  const Rows before = GridRows(1, 5);
  Paste("X\tY\tV\n1\t2\t3\n4\tabc\t6\n");
  // Rows are counted within the pasted text with the heading as row 1, which makes the line with
  // abc row 3. The column is named by its heading, Y.
  EXPECT_EQ(
      recorded.messages,
      std::vector<QString>{"pasted row 3, column Y: 'abc' is not a valid floating point value"});
  EXPECT_EQ(GridRows(1, 5), before);
  // A refused paste must not leave even an empty step on the undo stack.
  EXPECT_FALSE(form.gData->UndoStack()->canUndo());
}

TEST_F(NothingLost, BadLinesAreSkippedWhenTheUserTakesTheOffer) {
  const QString path = Write("gaps.csv", "x,y,v\n0,0,0\n10,0,1\n10,,2\n10,10,3\nn/a,1,1\n0,10,4\n");
  std::vector<QString> offers;
  // Stands in for the offer's dialog: returning true takes the offer, false declines it. The three
  // texts are joined so that one comparison checks them all.
  SetOfferReporter(
      [&](QWidget*, const QString& message, const QString& hint, const QString& action) {
        offers.push_back(message + " | " + hint + " | " + action);
        return true;
      });
  answer = path;
  form.Actions.Open->trigger();
  EXPECT_EQ(offers, std::vector<QString>{
                        path + ":4: '' is not a valid floating point value | 2 lines are not "
                               "points: 4, 6 | Open, skipping 2 bad lines"});
  // The four good points close up without gaps, and the empty row 5 shows that the fifth default
  // point was cleared as well.
  EXPECT_EQ(
      GridRows(1, 5),
      (Rows{{"0", "0", "0"}, {"10", "0", "1"}, {"10", "10", "3"}, {"0", "10", "4"}, {"", "", ""}}));
  EXPECT_EQ(form.RunStatus->Text()->text(), "Opened gaps.csv: 4 points; skipped 2 lines: 4, 6");
  EXPECT_FALSE(form.pbContours->Picture().isNull());

  // Declined, nothing loads and the first bad line is named.
  SetOfferReporter([](QWidget*, const QString&, const QString&, const QString&) { return false; });
  form.FormCreate();
  // Marks the grid as saved, so that the next Open gets as far as the offer instead of stopping at
  // the save question, which reply would answer with Cancel.
  form.gData->UndoStack()->setClean();
  const Rows before = GridRows(1, 5);
  form.Actions.Open->trigger();
  EXPECT_EQ(GridRows(1, 5), before);
}

TEST_F(NothingLost, AWideFileOpensWithTheColumnsChosenInTheImportDialog) {
  const QString path =
      Write("survey.csv",
            "Point;Easting;Northing;Code;Elevation\nP1;0;0;A;5\nP2;100;0;B;6\nP3;0;100;A;7\n");
  int shown = 0;
  // Runs in place of the user's turn at the dialog. True accepts the choices as they stand on
  // return, false cancels.
  SetImportHook([&](TImportDialog& dialog) {
    ++shown;
    EXPECT_EQ(dialog.Rows->rowCount(), 4);
    EXPECT_EQ(dialog.Rows->columnCount(), 5);
    // List indexes start at 0 but the columns are numbered from 1, so index 1 is column 2, and
    // index 4 below is column 5, Elevation.
    EXPECT_EQ(dialog.Choices[0]->itemText(1), "2: Easting");
    // The first three number fields are offered: Easting, Northing, Elevation.
    EXPECT_EQ(dialog.Columns(), (QStringList{"2", "3", "5"}));
    dialog.Choices[2]->setCurrentIndex(0);  // the point's name: no number
    dialog.Choices[2]->setCurrentIndex(4);
    return true;
  });
  form.OpenDataFile(path);
  ASSERT_TRUE(recorded.messages.empty()) << recorded.messages.front().toStdString();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(GridRows(1, 3), (Rows{{"0", "0", "5"}, {"100", "0", "6"}, {"0", "100", "7"}}));
  // The choice is kept under the file's path, which is why a second opening can skip the dialog.
  EXPECT_EQ(form.Settings->Columns(path), (QStringList{"2", "3", "5"}));
  // Remembered: the next opening asks no more.
  form.FormCreate();
  form.OpenDataFile(path);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(GridRows(1, 1), (Rows{{"0", "0", "5"}}));
  // Cancelled, nothing opens.
  SetImportHook([](TImportDialog&) { return false; });
  const QString other = Write("other.csv", "1 2 3 4\n5 6 7 8\n");
  form.OpenDataFile(other);
  EXPECT_EQ(GridRows(1, 1), (Rows{{"0", "0", "5"}}));
}

TEST_F(NothingLost, WindowShortcutsWorkFromTheContourCountBox) {
  form.show();
  form.activateWindow();
  // Shortcuts reach only an active window, so the key presses below would go nowhere without this
  // wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Export is disabled while there is no map, so one is drawn before Ctrl+E is tried.
  form.bCreateContours->click();
  QString startedAt;
  // Returns no request, as a cancelled dialog would, so only the suggested path is recorded. The
  // lambda refers to a local, hence the previous requester is put back right after the key press.
  const ExportRequester previous = SetExportRequester([&](QWidget*, const QString& path, QSize) {
    startedAt = path;
    return std::optional<TExportRequest>();
  });
  form.eContours->setFocus();
  QTest::keyClick(form.eContours, Qt::Key_E, Qt::ControlModifier);
  SetExportRequester(previous);
  EXPECT_FALSE(startedAt.isEmpty());
  EXPECT_EQ(QFileInfo(startedAt).fileName(), "contours.png");
  // Keys that are no menu's stay the box's.
  QTest::keyClick(form.eContours, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(form.eContours->selectedText(), "9");
}

TEST_F(NothingLost, RowsAreInsertedAndDeletedAsOneUndoableStep) {
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.gData->setFocus();
  // Columns 0 to 2 of rows 2 and 3: two selected rows insert two blank ones above row 2, taking
  // the count from 100 to 102.
  form.gData->SelectCells(0, 2, 2, 3);
  form.Actions.InsertRows->trigger();
  EXPECT_EQ(
      GridRows(1, 5),
      (Rows{{"0", "0", "0"}, {"", "", ""}, {"", "", ""}, {"100", "0", "0"}, {"100", "100", "0"}}));
  EXPECT_EQ(form.gData->RowCount(), 102);
  form.gData->SelectCells(0, 1, 0, 1);
  QTest::keyClick(form.gData, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(GridRows(1, 3), (Rows{{"", "", ""}, {"", "", ""}, {"100", "0", "0"}}));
  EXPECT_EQ(form.gData->contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_TRUE(form.gData->actions().contains(form.Actions.InsertRows));
  // One undo for the deletion and one for the insertion. Two steps restoring all 100 rows prove
  // that inserting two rows was a single step.
  form.gData->UndoStack()->undo();
  form.gData->UndoStack()->undo();
  EXPECT_EQ(GridRows(1, 2), (Rows{{"0", "0", "0"}, {"100", "0", "0"}}));
  EXPECT_EQ(form.gData->RowCount(), 100);
}

TEST_F(NothingLost, RecentFilesShowTheirFullPaths) {
  const QString path = Write("first.csv", "1,2,3\n4,5,7\n1,9,9\n");
  form.OpenDataFile(path);
  QApplication::processEvents();  // the menu is refilled queued
  const QList<QAction*> recent = form.Actions.RecentMenu->actions();
  ASSERT_EQ(recent.size(), 1);
  EXPECT_EQ(recent[0]->toolTip(), path);
  // QMenu hides its actions' tool tips unless told otherwise, so setting the path alone would show
  // nothing.
  EXPECT_TRUE(form.Actions.RecentMenu->toolTipsVisible());
  // The dialogs start in the data's folder.
  answer.clear();
  form.Actions.Open->trigger();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].Folder, QFileInfo(path).absolutePath());
}

TEST_F(NothingLost, TheSplitterBetweenMapAndGridWidensTheGrid) {
  form.show();
  // Sends events straight to the splitter, with positions in its own coordinates and the left
  // button held. The button argument is the one that changed, so moves pass NoButton.
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(type, at, form.GridSplitter->mapToGlobal(at), button, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form.GridSplitter, &event);
  };
  const QPoint at = form.GridSplitter->rect().center();
  // QRect::right() is the last column inside the rectangle, so adding 1 gives the x at which the
  // grid must begin.
  EXPECT_EQ(form.GridSplitter->geometry().right() + 1, form.pGrid->x());
  send(QEvent::MouseButtonPress, at, Qt::LeftButton);
  send(QEvent::MouseMove, at - QPoint(100, 0), Qt::NoButton);
  // Dragging 100 to the left adds 100 to the grid and takes it from the map box, which goes from
  // 337 to 237 wide.
  EXPECT_EQ(form.pGrid->geometry(), QRect(350, 0, 285, 384));
  EXPECT_EQ(form.gData->width(), 285);
  EXPECT_EQ(form.pbContours->width(), 237);
  // Never past the edges: the display keeps room for the map and its key.
  send(QEvent::MouseMove, at - QPoint(1000, 0), Qt::NoButton);
  EXPECT_EQ(form.pDisplay->width(), 150);
  send(QEvent::MouseMove, at + QPoint(1000, 0), Qt::NoButton);
  EXPECT_EQ(form.pGrid->width(), 60);
  // Whole coordinates fit their columns once loaded.
  form.OpenDataFile(Write(
      "utm.csv", "734384.42;5308412.17;512.3\n734390.5;5308420.75;514\n734380;5308430;511\n"));
  const QFontMetrics metrics(form.gData->font());
  // Column 1 holds the longest numbers of the file; the column must be wider than the text itself
  // in the grid's font.
  EXPECT_GT(form.gData->columnWidth(1), metrics.horizontalAdvance("5308412.17"));
}

TEST_F(NothingLost, CtrlEndGoesToTheLastRowWithDataAndCtrlHomeBack) {
  form.gData->setFocus();
  form.gData->SelectCells(1, 2, 1, 2);
  QTest::keyClick(form.gData, Qt::Key_End, Qt::ControlModifier);
  // The point is column, then row: the last column of row 5, where the default points end, and not
  // the bottom of the grid. Ctrl+Home likewise stops at row 1, the first point.
  EXPECT_EQ(form.gData->CurrentCell(), QPoint(2, 5));
  QTest::keyClick(form.gData, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(form.gData->CurrentCell(), QPoint(0, 1));
}

}  // namespace
