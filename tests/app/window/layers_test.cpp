// The Map menu's layers: an item redraws the last map at once (no new run),
// turning it off again gives back the classic picture, and the choice is
// remembered by the next window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>

#include "app/window/main_window.h"
#include "app/window/paint_box.h"
#include "app/window/plot_view.h"
#include "window_fixture.h"

namespace {

class Layers : public ::testing::Test {
 protected:
  QApplication& app = App();  // before any widget
  SettingsSandbox sandbox;
  RecordedMessages recorded;
};

// Answers the index count dialog that checking the item opens.
void AnswerIndexDialog(int every) {
  QTimer::singleShot(0, [every] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setIntValue(every);
    dialog->accept();
  });
}

TEST_F(Layers, EachItemRedrawsTheMapAndOffGivesTheClassicPictureBack) {
  TfrmPlotContours form;
  form.bCreateContours->click();
  const QImage classic = form.pbContours->Picture();
  for (QAction* item : {form.LayerActions.Lines, form.LayerActions.Labels, form.LayerActions.Points,
                        form.LayerActions.Mesh, form.LayerActions.Hull}) {
    SCOPED_TRACE(item->text().toStdString());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_NE(form.pbContours->Picture(), classic);
    item->trigger();
    EXPECT_EQ(form.pbContours->Picture(), classic);
  }
  EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(Layers, IndexLinesAskForTheirCountAndCancelLeavesThemOff) {
  TfrmPlotContours form;
  form.bCreateContours->click();
  form.LayerActions.Lines->trigger();
  const QImage lines = form.pbContours->Picture();
  AnswerIndexDialog(3);
  form.LayerActions.IndexEvery->trigger();
  EXPECT_TRUE(form.LayerActions.IndexEvery->isChecked());
  EXPECT_EQ(form.PlotView->Style().IndexEvery, 3);
  EXPECT_TRUE(form.LayerActions.IndexEvery->text().contains("3"));
  EXPECT_NE(form.pbContours->Picture(), lines);
  // Unchecked: every line alike again.
  form.LayerActions.IndexEvery->trigger();
  EXPECT_EQ(form.PlotView->Style().IndexEvery, 0);
  EXPECT_EQ(form.pbContours->Picture(), lines);
  // A cancelled dialog checks nothing.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      qobject_cast<QDialog*>(dialog)->reject();
  });
  form.LayerActions.IndexEvery->trigger();
  EXPECT_FALSE(form.LayerActions.IndexEvery->isChecked());
  EXPECT_EQ(form.PlotView->Style().IndexEvery, 0);
}

TEST_F(Layers, TheNextWindowRemembersTheLayers) {
  QImage drawn;
  {
    TfrmPlotContours form;
    form.bCreateContours->click();
    form.LayerActions.Lines->trigger();
    form.LayerActions.Points->trigger();
    AnswerIndexDialog(4);
    form.LayerActions.IndexEvery->trigger();
    drawn = form.pbContours->Picture();
  }
  TfrmPlotContours next;
  EXPECT_TRUE(next.LayerActions.Lines->isChecked());
  EXPECT_TRUE(next.LayerActions.Points->isChecked());
  EXPECT_TRUE(next.LayerActions.IndexEvery->isChecked());
  EXPECT_FALSE(next.LayerActions.Labels->isChecked());
  EXPECT_EQ(next.PlotView->Style().IndexEvery, 4);
  // Its first run draws them at once.
  next.bCreateContours->click();
  EXPECT_EQ(next.pbContours->Picture(), drawn);
}

}  // namespace
