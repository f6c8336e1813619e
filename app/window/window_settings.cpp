#include "app/window/window_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

namespace {

const QString kGeometry = QStringLiteral("window/geometry");
const QString kLastFolder = QStringLiteral("files/lastFolder");
const QString kRecentFiles = QStringLiteral("files/recent");
// A map from a file's absolute path to its columns: paths hold slashes,
// which a settings key would take for groups.
const QString kColumns = QStringLiteral("files/columns");

// The layers over the bands, each a switch of the style.
struct TLayerKey {
  const char* Key;
  bool TMapStyle::*Field;
};
constexpr TLayerKey kLayerKeys[] = {{"map/lines", &TMapStyle::Lines},
                                    {"map/labels", &TMapStyle::Labels},
                                    {"map/points", &TMapStyle::Points},
                                    {"map/mesh", &TMapStyle::Mesh},
                                    {"map/hull", &TMapStyle::Hull}};
const QString kIndexEvery = QStringLiteral("map/indexEvery");

}  // namespace

TWindowSettings::TWindowSettings()
    : store_(std::make_unique<QSettings>(QStringLiteral("contourplot"),
                                         QStringLiteral("contourplot"))) {}

TWindowSettings::~TWindowSettings() = default;

bool TWindowSettings::RestoreGeometry(QWidget* window) const {
  const QByteArray geometry = store_->value(kGeometry).toByteArray();
  return !geometry.isEmpty() && window->restoreGeometry(geometry);
}

void TWindowSettings::SaveGeometry(const QWidget* window) {
  store_->setValue(kGeometry, window->saveGeometry());
}

QString TWindowSettings::LastFolder() const {
  return store_->value(kLastFolder, QDir::homePath()).toString();
}

QStringList TWindowSettings::RecentFiles() const {
  return store_->value(kRecentFiles).toStringList();
}

void TWindowSettings::AddRecentFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kMaxRecentFiles) files.removeLast();
  store_->setValue(kRecentFiles, files);
  store_->setValue(kLastFolder, QFileInfo(absolute).absolutePath());
}

void TWindowSettings::RemoveRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(QFileInfo(path).absoluteFilePath());
  store_->setValue(kRecentFiles, files);
}

QStringList TWindowSettings::Columns(const QString& path) const {
  return store_->value(kColumns).toMap().value(QFileInfo(path).absoluteFilePath()).toStringList();
}

void TWindowSettings::SetColumns(const QString& path, const QStringList& columns) {
  QVariantMap all = store_->value(kColumns).toMap();
  all.insert(QFileInfo(path).absoluteFilePath(), columns);
  store_->setValue(kColumns, all);
}

void TWindowSettings::RestoreLayers(TMapStyle& style) const {
  for (const TLayerKey& layer : kLayerKeys)
    style.*layer.Field = store_->value(QLatin1String(layer.Key), false).toBool();
  // A hand-edited count out of range is no index lines.
  const int every = store_->value(kIndexEvery, 0).toInt();
  style.IndexEvery = every >= 2 && every <= kMaxIndexEvery ? every : 0;
}

void TWindowSettings::SaveLayers(const TMapStyle& style) {
  for (const TLayerKey& layer : kLayerKeys)
    store_->setValue(QLatin1String(layer.Key), style.*layer.Field);
  store_->setValue(kIndexEvery, style.IndexEvery);
}
