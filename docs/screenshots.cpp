// Makes the README's pictures: the window with a data set plotted and the
// mouse over the map, and an exported map with its key. Run by
// scripts/screenshots.sh, which builds this program and gives it a screen.
//
//   screenshots DATA.csv WINDOW.png MAP.png
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <exception>

#include "app/files/picture_export.h"
#include "app/window/main_window.h"
#include "app/window/paint_box.h"
#include "app/window/plot_view.h"
#include "platform/decimal_separator.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: screenshots DATA.csv WINDOW.png MAP.png\n");
    return 2;
  }
  QApplication application(argc, argv);
  platform::SetDecimalSeparator('.');
  // Settings of its own: the pictures show a first start, whatever the
  // user's settings, and the user's recent files stay as they are.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  try {
    TfrmPlotContours window;
    window.show();
    window.resize(760, window.height() + 60);
    QTest::qWait(200);
    window.OpenDataFile(QString::fromLocal8Bit(argv[1]));  // as File > Open does
    window.eContours->setText("10");
    window.bCreateContours->click();
    QTest::qWait(400);  // the redraw after the resize, if any
    window.PlotView->RedrawNow();
    const QPoint over(window.pbContours->width() * 2 / 3, window.pbContours->height() / 3);
    QMouseEvent move(QEvent::MouseMove, over, window.pbContours->mapToGlobal(over), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.pbContours, &move);
    QTest::qWait(100);
    if (!window.grab().save(argv[2]))
      throw std::runtime_error(std::string(argv[2]) + ": cannot write");

    QSaveFile file(argv[3]);
    if (!file.open(QIODevice::WriteOnly) ||
        !WritePicture(file, window.PlotView->Source(QSize(480, 360)), TPictureParts::MapAndKey,
                      TPictureFormat::Png) ||
        !file.commit())
      throw std::runtime_error(std::string(argv[3]) + ": cannot write");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screenshots: %s\n", error.what());
    return 1;
  }
  return 0;
}
