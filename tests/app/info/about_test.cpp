/*
 * Checks the program's version, the text and HTML that describe it with its libraries, its icon,
 * and the About box reached through the Help menu. The text tests call the functions directly,
 * while the last one builds the main window, triggers the menu action and reads the box while it
 * is open.
 */
#include "app/info/about_text.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <cctype>
#include <string>

#include "../window/window_fixture.h"
#include "app/info/program_icon.h"
#include "app/info/program_version.h"
#include "app/window/main_window.h"

namespace {

TEST(About, VersionIsDescribedFromTheCheckout) {
  const std::string version = ProgramVersion();
  ASSERT_FALSE(version.empty());
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[0]))) << version;
  // A line break or space here would break the first line of VersionText(), which the next test
  // matches whole.
  EXPECT_EQ(version.find_first_of(" \n"), std::string::npos) << version;
}

TEST(About, VersionTextNamesTheLibrariesAndTheirLicences) {
  const std::string text = VersionText();
  // rfind with position 0 can match only at the start, so this is a "starts with" test.
  EXPECT_EQ(text.rfind(std::string("contourplot ") + ProgramVersion() + "\n", 0), 0u) << text;
  for (const std::string& part :
       {std::string("Licence: MIT"), "Qt " + std::string(qVersion()) + " (LGPL",
        std::string("GMP "), std::string("LGPL-3.0-or-later")})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

TEST(About, HtmlSaysTheSame) {
  const std::string html = AboutHtml();
  for (const TLibraryInfo& library : UsedLibraries())
    EXPECT_NE(html.find(library.Name + " " + library.Version + ", " + library.Licence),
              std::string::npos)
        << html;
  EXPECT_NE(html.find(ProgramVersion()), std::string::npos);
}

TEST(About, IconIsDrawnAtEverySize) {
  // Pixmaps need the application object, so this comes first.
  App();
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int side : {16, 48, 256}) {
    const QImage image = icon.pixmap(side, side).toImage();
    // QIcon may return a pixmap smaller than requested, so the size is checked too.
    EXPECT_EQ(image.size(), QSize(side, side));
    // Transparent corners around an opaque map.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << side;
    EXPECT_EQ(image.pixelColor(side / 2, side / 2).alpha(), 255) << side;
  }
}

// Help is the window's last menu, and About shows the version and libraries.
TEST(About, WindowHasHelpAbout) {
  App();
  // Declared before the form so that it outlives it.
  SettingsSandbox sandbox;
  TfrmPlotContours form;
  const QList<QAction*> menus = form.menuBar()->actions();
  ASSERT_FALSE(menus.isEmpty());
  EXPECT_EQ(menus.back()->text(), QStringLiteral("&Help"));
  QMenu* help = menus.back()->menu();
  ASSERT_NE(help, nullptr);
  // Another entry in the Help menu makes this fail.
  ASSERT_EQ(help->actions().size(), 1);
  QAction* about = help->actions()[0];
  EXPECT_EQ(about->text(), QStringLiteral("&About contourplot"));

  QString shown;
  QString title;
  // The box runs its own event loop: read and close it from there.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      // Passes over the main window and boxes not yet shown; a later tick tries again.
      if (!box || !box->isVisible()) continue;
      title = box->windowTitle();
      shown = box->text();
      // Ends the box's event loop, which lets trigger() below return.
      box->accept();
    }
  });
  // Must start before trigger(), which does not return while the box is open.
  closer.start(10);
  about->trigger();
  closer.stop();
  // Both strings stay empty if no box appeared, so these checks then fail.
  EXPECT_EQ(title, QStringLiteral("About contourplot"));
  EXPECT_TRUE(shown.contains(QString::fromLatin1(ProgramVersion()))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Qt "))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("GMP "))) << shown.toStdString();
}

}  // namespace
