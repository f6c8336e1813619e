// Messages of failed runs in the window: shortened quotes, a hint line, the
// bad cell selected, and a real message box that fits on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/window/handler_errors.h"
#include "app/window/main_window.h"
#include "app/window/message_text.h"
#include "app/window/string_grid.h"

namespace {

// The application is built on the first call and shared afterwards. argc and argv are static
// because QApplication keeps referring to them for as long as it lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "run_messages_test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

const QString kEllipsis(QChar(0x2026));

TEST(ReadableMessage, ShortensTheQuotedTextOnly) {
  const QString tail = "' is not a valid floating point value";
  const QString forty(40, 'a');
  // The limit is 40 UTF-16 units: forty + "b" has 41, so 40 stay and the ellipsis follows. The
  // last case also has 41, 39 letters and a surrogate pair; a cut at 40 would split the pair, so
  // the text goes back to 39.
  struct Case {
    QString quoted, shown;
  } cases[] = {
      {"abc", "abc"},
      {forty, forty},  // exactly the limit: kept
      {forty + "b", forty + kEllipsis},
      {"12\n34\n56", "12" + kEllipsis},  // the first line only
      {"", ""},
      {QString(39, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80"),
       QString(39, 'a') + kEllipsis},  // no half pair
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadableMessage('\'' + c.quoted + tail), '\'' + c.shown + tail)
        << c.quoted.toStdString();
  EXPECT_EQ(ReadableMessage("Invalid floating point operation"),
            "Invalid floating point operation");
  const QString page = QString("line\n").repeated(500);
  // Without quotes there is nothing to shorten inside the message, so the number of its lines is
  // limited instead.
  EXPECT_LE(ReadableMessage(page).count('\n'), 12);
}

class RunMessages : public ::testing::Test {
 protected:
  RunMessages() {
    previous_ = SetErrorReporter([this](QWidget*, const QString& m, const QString& h) {
      message = m;
      hint = h;
    });
  }
  // The reporter's lambda holds this fixture's address, so it must be taken out before the fixture
  // is gone.
  ~RunMessages() override { SetErrorReporter(previous_); }

  // Stays above form: members are built in order of declaration, and a widget needs the
  // application to exist.
  QApplication& app = App();
  TfrmPlotContours form;
  QString message, hint;

 private:
  ErrorReporter previous_;
};

TEST_F(RunMessages, ABadCellIsQuotedShortNamedAndSelected) {
  const QString page = QString("not a number, line after line\n").repeated(500);
  form.gData->SetCells(1, 4, page);
  form.bCreateContours->click();
  // The first line has 29 characters, under the limit of 40, so here the cut comes from the line
  // break.
  EXPECT_EQ(message,
            "'not a number, line after line" + kEllipsis + "' is not a valid floating point value");
  EXPECT_EQ(hint, "Row 4, column Y");
  const QModelIndex current = form.gData->currentIndex();
  // The model counts rows below the fixed ones, while SetCells and the hint count from the top of
  // the grid.
  EXPECT_EQ(current.row() + form.gData->FixedRows(), 4);
  EXPECT_EQ(current.column(), 1);
  EXPECT_TRUE(form.gData->selectionModel()->isSelected(current));
}

TEST_F(RunMessages, TheCountAndThePointsExplainThemselves) {
  struct Case {
    QString count, message, hint;
  } cases[] = {
      {"abc", "'abc' is not a valid floating point value", "The number of levels must be a number"},
      {"0", "Invalid floating point operation", "The number of levels must be at least 1"},
  };
  for (const Case& c : cases) {
    form.eContours->setText(c.count);
    form.bCreateContours->click();
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(hint, c.hint);
  }
  // A valid count again, so that the next failure can come from the points alone.
  form.eContours->setText("9");
  // With X = 7 in each of the five rows the points share one vertical line, and no triangle can be
  // formed.
  for (int row = 1; row <= 5; ++row) form.gData->SetCells(0, row, "7");
  form.bCreateContours->click();
  EXPECT_EQ(message, "Invalid floating point operation");
  EXPECT_EQ(hint, "All points lie on one line");
}

// The real message box, closed as soon as it is shown.
TEST(RunMessageBox, AFiveHundredLineCellGivesABoxThatFitsTheScreen) {
  App();
  TfrmPlotContours form;
  form.show();
  form.gData->SetCells(2, 3, QString("x\n").repeated(500));
  QSize boxSize;
  QString informative;
  // Queued before the click, because the click does not return while the modal box is open; the
  // box's own event loop runs the timer.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // This leaves the lambda, not the test. boxSize then stays invalid, and the check after the
    // click stops the test.
    ASSERT_NE(box, nullptr);
    boxSize = box->frameGeometry().size();
    informative = box->informativeText();
    box->accept();
  });
  form.bCreateContours->click();
  ASSERT_TRUE(boxSize.isValid());
  const QSize screen = form.screen()->availableGeometry().size();
  EXPECT_LE(boxSize.height(), screen.height());
  EXPECT_LE(boxSize.width(), screen.width());
  EXPECT_EQ(informative, "Row 3, column Value");
}

}  // namespace
