/*
 * Both setters only store their value and call update(), so painting happens later, in paintEvent,
 * from whatever was stored last.
 */
#include "app/window/paint_box.h"

#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  // Without the ratio, a picture 200 pixels wide on a screen of ratio 2 would be painted 200 units
  // wide instead of 100.
  picture_.setDevicePixelRatio(devicePixelRatio());
  update();
}

QSize TPaintBox::DeviceSize() const { return size() * devicePixelRatio(); }

void TPaintBox::SetDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  update();
}

void TPaintBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
  // Light enough to read the map through, plain enough to see at a glance.
  if (dimmed_) {
    painter.fillRect(QRectF(QPointF(0, 0), picture_.deviceIndependentSize()),
                     QColor(255, 255, 255, 120));
  }
}
