// TExportDialog: File ▸ Export picture…, where and how large.
//
// The file's name (typed, or chosen with "Browse…" in the file dialog), whose
// extension picks the format (.png, .svg, .pdf), and the map's size: the
// current size of the map on screen, or a width and height typed in pixels,
// and, when asked for, a print resolution: the picture then has its size at
// 96 dots per inch on paper, drawn with Dpi / 96 times the detail.
// The key beside the map keeps its size.
//
// The window asks through ExportRequester, which shows this dialog; tests
// install a requester that answers with a path and a size, as a user would.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

struct TExportRequest {
  QString Path;
  QSize MapSize;
  int32_t Dpi = 0;  // 0: the screen's resolution
};

class TExportDialog : public QDialog {
  Q_OBJECT
 public:
  TExportDialog(QWidget* parent, const QString& path, QSize currentSize);

  TExportRequest Request() const;

  QLineEdit* PathEdit;
  QRadioButton* CurrentSize;
  QRadioButton* OtherSize;
  QSpinBox* WidthBox;
  QSpinBox* HeightBox;
  QCheckBox* PrintResolution;
  QSpinBox* DpiBox;

 private:
  void Browse();
  QSize currentSize_;
};

// Asks where to export and at what size, starting from path and the map's
// current size; nothing when the user cancels.
using ExportRequester = std::function<std::optional<TExportRequest>(
    QWidget* parent, const QString& path, QSize currentSize)>;
ExportRequester SetExportRequester(ExportRequester requester);
std::optional<TExportRequest> RequestExport(QWidget* parent, const QString& path,
                                            QSize currentSize);
