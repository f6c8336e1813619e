#include "app/window/paint_box.h"

#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  picture_.setDevicePixelRatio(devicePixelRatio());
  update();
}

QSize TPaintBox::DeviceSize() const { return size() * devicePixelRatio(); }

void TPaintBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}
