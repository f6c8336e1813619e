#include "app/info/program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon ProgramIcon() {
  // Drawn here rather than by an SVG icon engine, which is a plugin that
  // may be missing.
  QSvgRenderer svg(QStringLiteral(":/contourplot/contourplot.svg"));
  QIcon icon;
  if (!svg.isValid()) return icon;
  for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
