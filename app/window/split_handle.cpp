/*
 * Turns a left-button drag into signed distances from the press point, in global coordinates so
 * that the strip's own movement does not distort them.
 */
#include "app/window/split_handle.h"

#include <QMouseEvent>

TSplitHandle::TSplitHandle(QWidget* parent) : QWidget(parent) {
  setObjectName("SplitHandle");
  setCursor(Qt::SplitHCursor);
}

void TSplitHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  startX_ = event->globalPosition().toPoint().x();
  emit DragStarted();
}

void TSplitHandle::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton)
    emit Dragged(event->globalPosition().toPoint().x() - startX_);
}
