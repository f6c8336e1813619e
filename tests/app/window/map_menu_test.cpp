// The Map menu through the real window, offscreen: colour maps recolour the
// map as "render --colormap" draws it, the Levels dialog takes each rule and
// refuses bad text in place, a new rule marks the map out of date until
// Create traces it, every choice comes back with the settings, and the
// hover readout writes numbers in full.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/plot/default_data.h"
#include "app/window/export_dialog.h"
#include "app/window/levels_dialog.h"
#include "app/window/main_window.h"
#include "app/window/map_menu.h"
#include "app/window/paint_box.h"
#include "app/window/plot_view.h"
#include "app/window/stale_map.h"
#include "app/window/string_grid.h"
#include "contours/level_choice.h"
#include "platform/bitmap.h"
#include "render/index_levels.h"
#include "render/map_layout.h"
#include "render/map_renderer.h"
#include "window_fixture.h"

namespace {

class MapMenu : public ::testing::Test {
 protected:
  MapMenu() { form.show(); }

  TMapMenu& Menu() { return *form.MapMenu; }
  void Create() { form.bCreateContours->click(); }
  std::vector<long double> ShownLevels() const { return form.PlotView->Source({}).Map->Levels; }
  bool MarkedStale() const {
    return !form.StaleMap->Label()->isHidden() && form.pbContours->Dimmed();
  }

  // The dialog of that kind the window shows.
  template <class Dialog>
  Dialog* Shown() {
    for (auto* dialog : form.findChildren<Dialog*>())
      if (dialog->isVisible()) return dialog;
    ADD_FAILURE() << "no dialog shown";
    return nullptr;
  }
  // Opens Map ▸ Levels… and returns the dialog it shows.
  TLevelsDialog* OpenLevels() {
    Menu().Levels->trigger();
    return Shown<TLevelsDialog>();
  }
  // Presses OK; true when the dialog closed (and went, deleted).
  static bool PressOk(TLevelsDialog* dialog) {
    QPointer<TLevelsDialog> open(dialog);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    return !open || !open->isVisible();
  }
  // Types text into Title… or Units… and accepts it.
  void Answer(QAction* item, const QString& text) {
    item->trigger();
    auto* ask = Shown<QInputDialog>();
    ASSERT_NE(ask, nullptr);
    ask->setTextValue(text);
    ask->accept();
    QApplication::processEvents();
  }
  QImage KeyShown() const { return form.pbKey->Picture().convertToFormat(QImage::Format_RGB32); }
  // The key of the map shown in the window's style, as the shared layout fits it to the key box.
  QImage KeyLaidOut() const {
    TMapStyle style = form.PlotView->Style();
    style.Dpi = 96;
    const TMapScene scene = LayOutKeyScene(form.PlotView->Source({}).Map, style,
                                           form.pbKey->width(), form.pbKey->height());
    platform::TBitmap bitmap(scene.Picture.Width(), scene.Picture.Height());
    MapRenderer().Render(bitmap.Canvas(), scene);
    return bitmap.Image().convertToFormat(QImage::Format_RGB32);
  }
  static void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }

  // "contourplot render" of the default points with extra options, at the plot box's size.
  QImage RenderedMap(const std::vector<std::string>& options) {
    const std::string path = dir.filePath("map.png").toStdString();
    const QSize size = form.pbContours->size();
    std::vector<std::string> args = {
        "--output", path, "--size",
        std::to_string(size.width()) + "x" + std::to_string(size.height())};
    args.insert(args.end(), options.begin(), options.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(args, out, err), kExitSuccess) << err.str();
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  }

  QApplication& app = App();  // before any widget
  SettingsSandbox sandbox;
  RecordedMessages recorded;
  QTemporaryDir dir;
  TfrmPlotContours form;
};

TEST_F(MapMenu, AFirstStartIsTheClassicMap) {
  EXPECT_TRUE(IsDefaultBands(Menu().Bands()));
  EXPECT_TRUE(Menu().Colours[0]->isChecked());
  for (QAction* off : {Menu().Reverse, Menu().EqualScale, Menu().Axes})
    EXPECT_FALSE(off->isChecked()) << off->text().toStdString();
  Create();
  EXPECT_EQ(form.pbContours->Picture(), RenderedMap({}));
  EXPECT_FALSE(MarkedStale());
}

TEST_F(MapMenu, TheMenuHoldsItsItemsInOrder) {
  QStringList texts;
  for (QAction* action : form.Actions.MapMenu->actions()) texts << action->text();
  // The picture's style, then the layers over the bands, then the blanking.
  EXPECT_EQ(texts.join(" | ").toStdString(),
            "&Equal scale | &Axes | &Colours | &Levels… | &Title… | &Units… |  | &Lines | "
            "&Index contours every… | La&bels | &Points | &Mesh | &Hull |  | "
            "&Blank long triangles… | B&oundary… | Clear bo&undary | &Fill the convex hull");
  QStringList colours;
  for (QAction* action : Menu().ColoursMenu->actions())
    if (!action->isSeparator()) colours << action->text().remove('&');
  EXPECT_EQ(colours.join(" ").toStdString(),
            "Classic Viridis Cividis Magma Terrain Grey RdBu Reverse");
}

TEST_F(MapMenu, ColoursRecolourTheMapOnScreenAsARunWithThemDraws) {
  Create();
  const QImage classicMap = form.pbContours->Picture();
  const QImage classicKey = form.pbKey->Picture();
  for (bool reverse : {false, true}) {
    if (Menu().Reverse->isChecked() != reverse) Menu().Reverse->trigger();
    for (size_t k = 0; k < kColormapNames.size(); ++k) {
      const std::string name(kColormapNames[k]);
      SCOPED_TRACE(name + (reverse ? " reversed" : ""));
      Menu().Colours[k]->trigger();
      EXPECT_TRUE(Menu().Colours[k]->isChecked());
      EXPECT_EQ(Menu().Bands().Colormap, static_cast<TColormap>(k));
      EXPECT_EQ(Menu().Bands().Reverse, reverse);
      // At once, without a run: the map and the key in the new colours.
      const QImage map = form.pbContours->Picture();
      const QImage key = form.pbKey->Picture();
      std::vector<std::string> options = {"--colormap", name};
      if (reverse) options.push_back("--reverse");
      EXPECT_EQ(map, RenderedMap(options));
      EXPECT_EQ(map == classicMap, name == "classic" && !reverse);
      EXPECT_FALSE(MarkedStale());  // new colours need no new run
      // A run with the choice draws the same.
      Create();
      EXPECT_EQ(form.pbContours->Picture(), map);
      EXPECT_EQ(form.pbKey->Picture(), key);
      EXPECT_EQ(key == classicKey, name == "classic" && !reverse);
    }
  }
  EXPECT_TRUE(recorded.messages.empty());
}

struct TRuleCase {
  const char* Name;
  std::function<void(TLevelsDialog&)> Choose;
  TLevelRuleKind Kind;
  std::vector<long double> Levels;  // of the default points, values 0 to 1000
};

TEST_F(MapMenu, TheLevelsDialogTakesEachRuleAndCreateTracesIt) {
  const std::vector<TRuleCase> cases = {
      {"nice",
       [](TLevelsDialog& d) { d.NiceCount->setValue(4); },
       TLevelRuleKind::Nice,
       {200, 400, 600, 800}},
      {"interval",
       [](TLevelsDialog& d) {
         Type(d.Step, "250");
         Type(d.Base, "50");
       },
       TLevelRuleKind::Interval,
       {50, 300, 550, 800}},
      {"list",
       [](TLevelsDialog& d) { Type(d.ListText, "100, 500.5,900"); },
       TLevelRuleKind::List,
       {100, 500.5L, 900}},
      {"range",
       [](TLevelsDialog& d) { Type(d.RangeText, "0:500"); },
       TLevelRuleKind::Range,
       {50, 100, 150, 200, 250, 300, 350, 400, 450}},
      {"even",
       [](TLevelsDialog& d) { d.Even->click(); },
       TLevelRuleKind::Even,
       {100, 200, 300, 400, 500, 600, 700, 800, 900}},
  };
  Create();
  for (const TRuleCase& rule : cases) {
    SCOPED_TRACE(rule.Name);
    TLevelsDialog* dialog = OpenLevels();
    ASSERT_NE(dialog, nullptr);
    rule.Choose(*dialog);  // typing into a field chooses its rule
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(Menu().Bands().Levels.Kind, rule.Kind);
    EXPECT_EQ(Menu().Choice().Levels.Kind, rule.Kind);
    // The map on screen is out of date until Create traces the new levels.
    EXPECT_TRUE(MarkedStale());
    EXPECT_EQ(form.StaleMap->Label()->text(), kStaleLevelsText);
    Create();
    EXPECT_FALSE(MarkedStale());
    EXPECT_EQ(ShownLevels(), rule.Levels);
    QApplication::processEvents();  // the closed dialog is deleted
  }
  EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(MapMenu, IndexLinesCountFromTheIntervalsBaseAsTheCommandLineDoes) {
  // Corners at 120: the levels every 50 from 0 begin at 150, not at a multiple of 100.
  const std::vector<std::array<const char*, 3>> points = {{"0", "0", "120"},
                                                          {"100", "0", "120"},
                                                          {"100", "100", "120"},
                                                          {"0", "100", "120"},
                                                          {"50", "50", "1000"}};
  QFile data(dir.filePath("corners.csv"));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Text));
  data.write("X,Y,Value\n");
  for (size_t row = 0; row < points.size(); ++row) {
    for (int32_t col = 0; col < 3; ++col)
      form.gData->SetCells(col, static_cast<int32_t>(row) + 1, points[row][col]);
    const std::string line =
        std::string(points[row][0]) + "," + points[row][1] + "," + points[row][2] + "\n";
    data.write(line.c_str());
  }
  data.close();
  TLevelsDialog* dialog = OpenLevels();
  ASSERT_NE(dialog, nullptr);
  Type(dialog->Step, "50");
  Type(dialog->Base, "0");
  ASSERT_TRUE(PressOk(dialog));
  Create();
  const std::vector<long double> levels = ShownLevels();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.front(), 150);

  // Map > Lines, then Index contours every 2.
  form.LayerActions.Lines->trigger();
  QTimer::singleShot(0, [] {
    auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(ask, nullptr);
    ask->setIntValue(2);
    ask->accept();
  });
  form.LayerActions.IndexEvery->trigger();
  ASSERT_EQ(form.PlotView->Style().IndexEvery, 2);

  // The index lines are the multiples of 100, as the command line draws them.
  const TPictureSource shown = form.PlotView->Source({});
  ASSERT_NE(shown.Overlay, nullptr);
  std::vector<long double> index, hundreds;
  for (int32_t level = 0; level < static_cast<int32_t>(levels.size()); ++level) {
    if (IsIndexLevel(level, 2, shown.Overlay->FirstIndex)) index.push_back(levels[level]);
    if (std::fmod(levels[level], 100.0L) == 0) hundreds.push_back(levels[level]);
  }
  EXPECT_EQ(index.front(), 200);
  EXPECT_EQ(index, hundreds);
  EXPECT_EQ(form.pbContours->Picture(),
            RenderedMap({data.fileName().toStdString(), "--interval", "50", "--base", "0",
                         "--lines", "--index-every", "2"}));
  EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(MapMenu, TheSameRuleAgainLeavesTheMapUpToDate) {
  Create();
  TLevelsDialog* dialog = OpenLevels();
  ASSERT_NE(dialog, nullptr);
  Type(dialog->Step, "0.5");
  ASSERT_TRUE(PressOk(dialog));
  Create();
  QApplication::processEvents();
  dialog = OpenLevels();
  ASSERT_NE(dialog, nullptr);
  Type(dialog->Step, "0.50");  // the same step, written otherwise
  ASSERT_TRUE(PressOk(dialog));
  EXPECT_FALSE(MarkedStale());
  EXPECT_EQ(Menu().Choice().Levels.Step, "0.50");  // as typed, for the next time
}

TEST_F(MapMenu, NewLevelsAndChangedDataAreBothNamed) {
  Create();
  form.gData->SetCells(2, 5, "900");
  EXPECT_EQ(form.StaleMap->Label()->text(), kStaleMapText);
  TLevelsDialog* dialog = OpenLevels();
  ASSERT_NE(dialog, nullptr);
  dialog->NiceCount->setValue(3);
  ASSERT_TRUE(PressOk(dialog));
  EXPECT_EQ(form.StaleMap->Label()->text(), kStaleDataAndLevelsText);
  Create();
  EXPECT_FALSE(MarkedStale());
}

// The message the level parsers give for text.
template <class Parse>
QString ParserMessage(Parse parse) {
  try {
    parse();
  } catch (const ELevelRuleError& error) {
    return QString::fromStdString(error.what());
  }
  ADD_FAILURE() << "the parser took the text";
  return {};
}

struct TBadCase {
  const char* Name;
  QLineEdit* TLevelsDialog::*Field;
  const char* Text;
  QString Message;
};

TEST_F(MapMenu, TheLevelsDialogRefusesBadTextWithTheParsersMessageAndStaysOpen) {
  const std::vector<TBadCase> cases = {
      {"step not a number", &TLevelsDialog::Step, "abc",
       ParserMessage([] { ParseLevelStep("abc"); })},
      {"step not above 0", &TLevelsDialog::Step, "-2", ParserMessage([] { ParseLevelStep("-2"); })},
      {"base not a number", &TLevelsDialog::Base, "x1", ParserMessage([] { ParseDecimal("x1"); })},
      {"list not ascending", &TLevelsDialog::ListText, "3, 2",
       ParserMessage([] { ParseLevelList("3, 2", 1000000); })},
      {"list empty", &TLevelsDialog::ListText, "",
       ParserMessage([] { ParseLevelList("", 1000000); })},
      {"range falling", &TLevelsDialog::RangeText, "5:1",
       ParserMessage([] { ParseLevelRange("5:1"); })},
      {"range without colon", &TLevelsDialog::RangeText, "5",
       ParserMessage([] { ParseLevelRange("5"); })},
  };
  Create();
  for (const TBadCase& bad : cases) {
    SCOPED_TRACE(bad.Name);
    TLevelsDialog* dialog = OpenLevels();
    ASSERT_NE(dialog, nullptr);
    if (bad.Field == &TLevelsDialog::Base) Type(dialog->Step, "10");
    QLineEdit* field = dialog->*bad.Field;
    Type(field, bad.Text);
    if (bad.Field == &TLevelsDialog::ListText) dialog->List->click();  // nothing typed
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_TRUE(dialog->Error->isVisible());
    EXPECT_EQ(dialog->Error->text(), bad.Message);
    EXPECT_FALSE(bad.Message.isEmpty());
    // Nothing typed is lost, the bad field is the one to correct.
    EXPECT_EQ(field->text(), bad.Text);
    EXPECT_EQ(dialog->focusWidget(), field);
    // The window's choice is untouched and its map up to date.
    EXPECT_TRUE(IsDefaultBands(Menu().Bands()));
    EXPECT_FALSE(MarkedStale());
    dialog->reject();
    QApplication::processEvents();
  }
  EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(MapMenu, ARuleGivingTooManyLevelsIsReportedByCreateAndTheMapKept) {
  Create();
  const QImage before = form.pbContours->Picture();
  TLevelsDialog* dialog = OpenLevels();
  ASSERT_NE(dialog, nullptr);
  Type(dialog->Step, "0.0000001");  // ten thousand million levels over 0 .. 1000
  ASSERT_TRUE(PressOk(dialog));
  Create();
  ASSERT_EQ(recorded.messages.size(), 1u);
  EXPECT_TRUE(recorded.messages[0].startsWith("Too many contour levels"))
      << recorded.messages[0].toStdString();
  EXPECT_EQ(form.pbContours->Picture(), before);
  EXPECT_TRUE(MarkedStale());
}

TEST_F(MapMenu, EveryChoiceComesBackWithTheSettings) {
  Menu().Colours[static_cast<size_t>(TColormap::Magma)]->trigger();
  Menu().Reverse->trigger();
  Menu().EqualScale->trigger();
  Menu().Axes->trigger();
  TLevelsDialog* dialog = OpenLevels();
  ASSERT_NE(dialog, nullptr);
  Type(dialog->ListText, "1, 2, 3");  // typed, then another rule chosen: kept as typed
  Type(dialog->Step, "250");
  Type(dialog->Base, "50");
  ASSERT_TRUE(PressOk(dialog));
  Menu().Title->trigger();
  auto* ask = Shown<QInputDialog>();
  ASSERT_NE(ask, nullptr);
  ask->setTextValue("Depth to rock");
  ask->accept();
  QApplication::processEvents();
  Menu().Units->trigger();
  ask = Shown<QInputDialog>();
  ASSERT_NE(ask, nullptr);
  ask->setTextValue("metres");
  ask->accept();
  QApplication::processEvents();

  // The next start of the program.
  TfrmPlotContours again;
  const TMapChoice& choice = again.MapMenu->Choice();
  EXPECT_EQ(choice.Colormap, TColormap::Magma);
  EXPECT_TRUE(choice.Reverse);
  EXPECT_TRUE(choice.EqualScale);
  EXPECT_TRUE(choice.Axes);
  EXPECT_EQ(choice.Levels.Kind, TLevelRuleKind::Interval);
  EXPECT_EQ(choice.Levels.Step, "250");
  EXPECT_EQ(choice.Levels.Base, "50");
  EXPECT_EQ(choice.Levels.List, "1, 2, 3");
  EXPECT_EQ(choice.Title, "Depth to rock");
  EXPECT_EQ(choice.Units, "metres");
  // Shown in the menu's checks, and run.
  EXPECT_TRUE(again.MapMenu->Colours[static_cast<size_t>(TColormap::Magma)]->isChecked());
  for (QAction* on : {again.MapMenu->Reverse, again.MapMenu->EqualScale, again.MapMenu->Axes})
    EXPECT_TRUE(on->isChecked()) << on->text().toStdString();
  again.bCreateContours->click();
  EXPECT_EQ(again.PlotView->Source({}).Map->Levels, (std::vector<long double>{50, 300, 550, 800}));
  EXPECT_EQ(again.pbContours->Picture(),
            RenderedMap({"--interval", "250", "--base", "50", "--colormap", "magma", "--reverse",
                         "--aspect", "equal", "--axes", "--title", "Depth to rock", "--units",
                         "metres"}));
  EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(MapMenu, SettingsThatNoLongerReadGiveTheClassicMap) {
  {
    QSettings store(QStringLiteral("contourplot"), QStringLiteral("contourplot"));
    store.setValue("map/levels", "interval");
    store.setValue("map/step", "zero");
    store.setValue("map/colours", "rainbow");
  }
  TfrmPlotContours again;
  EXPECT_TRUE(IsDefaultBands(again.MapMenu->Bands()));
  EXPECT_TRUE(again.MapMenu->Colours[0]->isChecked());
  EXPECT_EQ(again.MapMenu->Choice().Levels.Step, "zero");  // there to correct in the dialog
}

struct TStyleCase {
  const char* Name;
  std::vector<QAction * TMapMenu::*> Items;  // checked in turn
  const char* Title;                         // typed into Title…, or none
  std::vector<std::string> Options;          // the command line's for the same picture
};

TEST_F(MapMenu, EqualScaleAxesAndTitleDrawTheMapAsTheCommandLineDoes) {
  const std::vector<TStyleCase> cases = {
      {"equal scale", {&TMapMenu::EqualScale}, nullptr, {"--aspect", "equal"}},
      {"axes", {&TMapMenu::Axes}, nullptr, {"--axes"}},
      {"title", {}, "Peak", {"--title", "Peak"}},
      {"all",
       {&TMapMenu::EqualScale, &TMapMenu::Axes},
       "Peak",
       {"--aspect", "equal", "--axes", "--title", "Peak"}},
  };
  Create();
  const QImage classic = form.pbContours->Picture();
  for (const TStyleCase& style : cases) {
    SCOPED_TRACE(style.Name);
    for (auto item : style.Items) (Menu().*item)->trigger();
    if (style.Title) {
      Menu().Title->trigger();
      auto* ask = Shown<QInputDialog>();
      ASSERT_NE(ask, nullptr);
      ask->setTextValue(style.Title);
      ask->accept();
      QApplication::processEvents();
    }
    // At once, and again after a run.
    const QImage styled = form.pbContours->Picture();
    EXPECT_EQ(styled, RenderedMap(style.Options));
    EXPECT_NE(styled, classic);
    EXPECT_FALSE(MarkedStale());
    Create();
    EXPECT_EQ(form.pbContours->Picture(), styled);
    // Back to the classic picture, item by item.
    for (auto item : style.Items) (Menu().*item)->trigger();
    if (style.Title) {
      Menu().Title->trigger();
      auto* ask = Shown<QInputDialog>();
      ASSERT_NE(ask, nullptr);
      ask->setTextValue("");
      ask->accept();
      QApplication::processEvents();
    }
    EXPECT_EQ(form.pbContours->Picture(), classic);
  }
  EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(MapMenu, ExportsAtAPrintResolutionAsTheCommandLineDoes) {
  Create();
  Menu().Axes->trigger();
  const QString path = dir.filePath("print.png");
  int32_t dpi = 192;
  QSize asked;  // none: the size on screen
  const ExportRequester previous = SetExportRequester([&](QWidget*, const QString&, QSize size) {
    return std::optional<TExportRequest>({path, asked.isValid() ? asked : size, dpi});
  });
  form.PictureActions.ExportPicture->trigger();
  const QImage exported = QImage(path).convertToFormat(QImage::Format_RGB32);
  const std::string cli = dir.filePath("cli.png").toStdString();
  std::ostringstream out, err;
  ASSERT_EQ(
      RunCommandLine({"--picture", cli, "--size", "337x384", "--axes", "--dpi", "192"}, out, err),
      kExitSuccess)
      << err.str();
  EXPECT_EQ(exported, QImage(QString::fromStdString(cli)).convertToFormat(QImage::Format_RGB32));
  EXPECT_GE(exported.width(), 2 * 337);
  EXPECT_EQ(QImage(path).dotsPerMeterX(), 7559);  // 192 dots per inch
  EXPECT_TRUE(recorded.messages.empty());

  // Too many pixels: refused with the reason, nothing written.
  dpi = 2400;
  asked = QSize(700, 500);
  QFile::remove(path);
  form.PictureActions.ExportPicture->trigger();
  ASSERT_EQ(recorded.messages.size(), 1u);
  EXPECT_TRUE(recorded.messages[0].startsWith("At 2400 dpi the map would be 17500 pixels across"))
      << recorded.messages[0].toStdString();
  EXPECT_FALSE(QFile::exists(path));
  SetExportRequester(previous);
}

TEST(ExportDialog, AsksForAPrintResolutionOnlyWhenChecked) {
  App();
  TExportDialog dialog(nullptr, "map.png", QSize(300, 200));
  EXPECT_FALSE(dialog.PrintResolution->isChecked());
  EXPECT_FALSE(dialog.DpiBox->isEnabled());
  EXPECT_EQ(dialog.Request().Dpi, 0);  // the screen's, as always
  dialog.PrintResolution->click();
  EXPECT_TRUE(dialog.DpiBox->isEnabled());
  dialog.DpiBox->setValue(600);
  EXPECT_EQ(dialog.Request().Dpi, 600);
  dialog.DpiBox->setValue(5);  // held to the resolutions a picture may have
  EXPECT_EQ(dialog.Request().Dpi, kMinDpi);
}

void MoveMouse(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

struct THoverCase {
  const char* Name;
  // Each point's X, Y and value from the default square's.
  std::function<QString(int col, const char* cell)> Cell;
  QString Readout;  // at the centre of pixel (168, 192) of the 337 x 384 box
};

TEST_F(MapMenu, HoverWritesCoordinatesInFullAndValuesToTheLevelStep) {
  // Pixel (168, 192) of 337 x 384 over 0 .. 100: x 50, y 49.8698 (the pixel 0.30 x 0.26 wide),
  // on the pyramid at value 997.396, the levels 100 apart.
  const std::vector<THoverCase> cases = {
      {"the default square", [](int, const char* cell) { return QString(cell); },
       "X 50.0   Y 49.9   Value 997   band above 900"},
      {"national grid metres",
       [](int col, const char* cell) {
         const double offset[] = {4052000, 700000, 0};
         return QString::number(QString(cell).toDouble() + offset[col], 'f', 0);
       },
       "X 4052050.0   Y 700049.9   Value 997   band above 900"},
      {"small values",
       [](int col, const char* cell) {
         return col == 2 ? QString::number(QString(cell).toDouble() / 1.0E6) : QString(cell);
       },
       "X 50.0   Y 49.9   Value 0.0010   band above 0.0009"},
      {"a tiny square",
       [](int col, const char* cell) {
         return col == 2 ? QString(cell) : QString::number(QString(cell).toDouble() * 1.0E-6);
       },
       "X 0.0000500   Y 0.0000499   Value 997   band above 900"},
  };
  for (const THoverCase& hover : cases) {
    SCOPED_TRACE(hover.Name);
    for (int row = 1; row <= 5; ++row)
      for (int col = 0; col < 3; ++col)
        form.gData->SetCells(col, row, hover.Cell(col, kDefaultData[row][col]));
    Create();
    ASSERT_TRUE(recorded.messages.empty()) << recorded.messages.front().toStdString();
    MoveMouse(form.pbContours, QPoint(168, 192));
    EXPECT_EQ(form.statusBar()->currentMessage(), hover.Readout);
  }
}

TEST_F(MapMenu, HoverReadsTheMapWhereTheStyleHasPutIt) {
  Create();
  Menu().EqualScale->trigger();  // the square map 337 pixels high, centred in the 384
  MoveMouse(form.pbContours, QPoint(168, 10));
  EXPECT_EQ(form.statusBar()->currentMessage(), "");  // above the map
  MoveMouse(form.pbContours, QPoint(168, 192));
  const QString centre = form.statusBar()->currentMessage();
  EXPECT_TRUE(QRegularExpression("^X 50\\.0   Y (49\\.[7-9]|50\\.[0-3])   Value (99\\d|1000)   "
                                 "band above 900$")
                  .match(centre)
                  .hasMatch())
      << centre.toStdString();
  MoveMouse(form.pbContours, QPoint(168, 383 - 10));
  EXPECT_EQ(form.statusBar()->currentMessage(), "");  // below it
}

}  // namespace

TEST_F(MapMenu, UnitsShowTheReadableKeyInTheKeyBoxUntilTheStyleIsClassicAgain) {
  Create();
  const QImage classic = KeyShown();
  ASSERT_EQ(classic.size(), QSize(111, 271));
  Answer(Menu().Units, "metres");
  EXPECT_EQ(form.PlotView->Style().Units, "metres");
  // At once, after a run, and after new colours.
  const QImage units = KeyShown();
  EXPECT_NE(units, classic);
  EXPECT_EQ(units, KeyLaidOut());
  Create();
  EXPECT_EQ(KeyShown(), units);
  Menu().Colours[static_cast<size_t>(TColormap::Magma)]->trigger();
  EXPECT_NE(KeyShown(), units);
  EXPECT_EQ(KeyShown(), KeyLaidOut());
  Menu().Colours[0]->trigger();
  EXPECT_EQ(KeyShown(), units);
  // Axes alone give the readable key too (no title over it).
  Answer(Menu().Units, "");
  EXPECT_EQ(KeyShown(), classic);
  Menu().Axes->trigger();
  EXPECT_NE(KeyShown(), classic);
  EXPECT_EQ(KeyShown(), KeyLaidOut());
  Menu().Axes->trigger();
  EXPECT_EQ(KeyShown(), classic);
  // Units longer than the box: cut, and the key still the shared layout's.
  Answer(Menu().Units, "micrograms of dissolved nitrate per litre of groundwater");
  EXPECT_EQ(KeyShown(), KeyLaidOut());
  Answer(Menu().Units, "");
  EXPECT_EQ(KeyShown(), classic);
  EXPECT_TRUE(recorded.messages.empty());
}
