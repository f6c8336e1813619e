// TSplitHandle: an invisible strip along the grid's left edge that drags
// the border between the map and the grid, as a splitter's handle does.
//
// It paints nothing (the form keeps its look); over it the mouse shows the
// split cursor, and a drag reports how far it has moved from where it began.
#pragma once

#include <QWidget>

class TSplitHandle : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 5;

  explicit TSplitHandle(QWidget* parent);

 signals:
  void DragStarted();
  // The mouse is dx pixels right of where the drag began.
  void Dragged(int dx);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int startX_ = 0;
};
