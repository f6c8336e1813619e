// TPaintBox: an area that shows the last picture drawn for it.
//
// The plot driver draws into an off-screen image and hands it over; the box
// keeps it and paints it at its top-left corner whenever it is repainted.
// Without a picture the parent's background shows through. Pictures are
// drawn at the screen's pixels (DeviceSize: on a high-density screen twice
// the box's size, say) and shown at the box's size, so that they stay sharp.
// A dimmed box paints a light veil over its picture (a map that is out of
// date).
#pragma once

#include <QImage>
#include <QWidget>

class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* parent);

  // The picture takes the screen's device pixel ratio.
  void SetPicture(QImage picture);
  QSize DeviceSize() const;
  const QImage& Picture() const { return picture_; }
  void SetDimmed(bool dimmed);
  bool Dimmed() const { return dimmed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  bool dimmed_ = false;
};
