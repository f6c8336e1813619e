/*
 * Adds the Help menu, whose About action builds the HTML description when chosen and shows it in a
 * message box.
 */
#include "app/info/help_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "app/info/about_text.h"

QAction* AddHelpMenu(QMainWindow* window) {
  QMenu* help = window->menuBar()->addMenu(QObject::tr("&Help"));
  QAction* about = help->addAction(QObject::tr("&About contourplot"));
  about->setMenuRole(QAction::AboutRole);
  // Passing window as the context ends the connection with it, so the captured pointer cannot
  // dangle.
  QObject::connect(about, &QAction::triggered, window, [window] {
    QMessageBox::about(window, QObject::tr("About contourplot"),
                       QString::fromStdString(AboutHtml()));
  });
  return about;
}
