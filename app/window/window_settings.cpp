/*
 * Reads and writes the window's remembered state through one QSettings store, under the key names
 * below. Getters supply a fallback for a missing entry, so a first start needs no special case.
 * File paths are made absolute before they are stored or looked up, so one file has one entry
 * however its path was typed. Enumerated choices are stored by name and turned back into values by
 * the helpers here, which fall back to the classic choice for an unknown name. Map choices and
 * layers are saved by separate calls that touch separate keys.
 */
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
// The map's choices, one key each.
const QString kLevels = QStringLiteral("map/levels");
const QString kNiceCount = QStringLiteral("map/niceCount");
const QString kStep = QStringLiteral("map/step");
const QString kBase = QStringLiteral("map/base");
const QString kList = QStringLiteral("map/list");
const QString kRange = QStringLiteral("map/range");
const QString kColours = QStringLiteral("map/colours");
const QString kReverse = QStringLiteral("map/reverse");
const QString kEqualScale = QStringLiteral("map/equalScale");
const QString kAxes = QStringLiteral("map/axes");
const QString kTitle = QStringLiteral("map/title");
const QString kUnits = QStringLiteral("map/units");

// The size is passed because a string view need not end in a null character.
QString NameOf(std::string_view name) { return QString::fromLatin1(name.data(), name.size()); }

// The position in kLevelKindNames is the enum value, so the table must keep the enum's order. A
// missing setting arrives as an empty string and, like any name not in the table, ends as Even.
TLevelRuleKind LevelKindNamed(const QString& name) {
  for (size_t k = 0; k < kLevelKindNames.size(); ++k)
    if (name == NameOf(kLevelKindNames[k])) return static_cast<TLevelRuleKind>(k);
  return TLevelRuleKind::Even;
}

// The parser reports an unknown name by throwing; catching it here keeps a bad setting from
// stopping the restore.
TColormap ColormapNamed(const QString& name) {
  try {
    return ParseColormap(name.toStdString());
  } catch (const EColormapError&) {
    return TColormap::Classic;
  }
}

// The layers over the bands, each a switch of the style.
struct TLayerKey {
  const char* Key;
  bool TMapStyle::*Field;
};
// RestoreLayers and SaveLayers both loop over this table, so a new on/off layer needs one entry
// here. Changing a key string drops the choice users saved under the old one.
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

// Defined here, where QSettings is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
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
  // Removing first makes reopening a file move it to the front instead of listing it twice: with
  // A, B, C stored, adding C gives C, A, B.
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kMaxRecentFiles) files.removeLast();
  store_->setValue(kRecentFiles, files);
  store_->setValue(kLastFolder, QFileInfo(absolute).absolutePath());
}

void TWindowSettings::RemoveRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  // The last folder and the file's saved columns stay as they are.
  files.removeAll(QFileInfo(path).absoluteFilePath());
  store_->setValue(kRecentFiles, files);
}

QStringList TWindowSettings::Columns(const QString& path) const {
  // A file without an entry yields an invalid QVariant, which converts to an empty list.
  return store_->value(kColumns).toMap().value(QFileInfo(path).absoluteFilePath()).toStringList();
}

void TWindowSettings::SetColumns(const QString& path, const QStringList& columns) {
  // All files share one stored map, so it is read, changed and written back whole; writing just
  // this entry would lose the columns of the others.
  QVariantMap all = store_->value(kColumns).toMap();
  all.insert(QFileInfo(path).absoluteFilePath(), columns);
  store_->setValue(kColumns, all);
}

TMapChoice TWindowSettings::MapChoice() const {
  TMapChoice choice;
  TLevelTexts& levels = choice.Levels;
  levels.Kind = LevelKindNamed(store_->value(kLevels).toString());
  // The default is the value a fresh TLevelTexts already holds, so first-start values are defined
  // in that type alone.
  levels.NiceCount = store_->value(kNiceCount, levels.NiceCount).toInt();
  levels.Step = store_->value(kStep).toString();
  levels.Base = store_->value(kBase, levels.Base).toString();
  levels.List = store_->value(kList).toString();
  levels.Range = store_->value(kRange).toString();
  // Texts that no longer read leave them for the dialog, the levels classic.
  try {
    // Called for its exception alone, the result being dropped. It must follow the reads above,
    // since it checks the kind together with its texts.
    LevelRuleOf(levels);
  } catch (const ELevelRuleError&) {
    // Only the kind is reset; the typed texts stay in the choice.
    levels.Kind = TLevelRuleKind::Even;
  }
  choice.Colormap = ColormapNamed(store_->value(kColours).toString());
  choice.Reverse = store_->value(kReverse, false).toBool();
  choice.EqualScale = store_->value(kEqualScale, false).toBool();
  choice.Axes = store_->value(kAxes, false).toBool();
  choice.Title = store_->value(kTitle).toString();
  choice.Units = store_->value(kUnits).toString();
  return choice;
}

void TWindowSettings::SetMapChoice(const TMapChoice& choice) {
  const TLevelTexts& levels = choice.Levels;
  // Written by name, the form LevelKindNamed looks up; the kind must be a valid index into the
  // name table.
  store_->setValue(kLevels, NameOf(kLevelKindNames[static_cast<size_t>(levels.Kind)]));
  store_->setValue(kNiceCount, levels.NiceCount);
  store_->setValue(kStep, levels.Step);
  store_->setValue(kBase, levels.Base);
  store_->setValue(kList, levels.List);
  store_->setValue(kRange, levels.Range);
  store_->setValue(kColours, NameOf(ColormapName(choice.Colormap)));
  store_->setValue(kReverse, choice.Reverse);
  store_->setValue(kEqualScale, choice.EqualScale);
  store_->setValue(kAxes, choice.Axes);
  store_->setValue(kTitle, choice.Title);
  store_->setValue(kUnits, choice.Units);
}

void TWindowSettings::RestoreLayers(TMapStyle& style) const {
  for (const TLayerKey& layer : kLayerKeys)
    style.*layer.Field = store_->value(QLatin1String(layer.Key), false).toBool();
  // A hand-edited count out of range is no index lines.
  const int every = store_->value(kIndexEvery, 0).toInt();
  // Both ends are checked: a stored 1 or -3 becomes 0, as does anything above kMaxIndexEvery,
  // while 2 is kept.
  style.IndexEvery = every >= 2 && every <= kMaxIndexEvery ? every : 0;
}

void TWindowSettings::SaveLayers(const TMapStyle& style) {
  for (const TLayerKey& layer : kLayerKeys)
    store_->setValue(QLatin1String(layer.Key), style.*layer.Field);
  store_->setValue(kIndexEvery, style.IndexEvery);
}
