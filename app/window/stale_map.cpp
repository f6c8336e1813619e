/*
 * Keeps two counters, one for grid changes and one for level changes, and compares them with the
 * pair handed to Plotted. Each event adjusts this state and then calls Update, which brings the
 * label and the dimming into line with it.
 */
#include "app/window/stale_map.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QStatusBar>

#include "app/window/paint_box.h"

TStaleMap::TStaleMap(QAbstractItemModel* grid, TPaintBox* plot, QStatusBar* bar, QObject* parent)
    : QObject(parent), plot_(plot), label_(new QLabel(kStaleMapText, bar)) {
  label_->setObjectName("StaleMap");
  bar->addPermanentWidget(label_);
  label_->hide();
  connect(grid, &QAbstractItemModel::dataChanged, this, &TStaleMap::GridChanged);
  connect(grid, &QAbstractItemModel::headerDataChanged, this, &TStaleMap::GridChanged);
  connect(grid, &QAbstractItemModel::rowsRemoved, this, &TStaleMap::GridChanged);
  connect(grid, &QAbstractItemModel::modelReset, this, &TStaleMap::GridChanged);
}

void TStaleMap::Plotted(TMapVersion version) {
  plotted_ = version;
  hasMap_ = true;
  Update();
}

void TStaleMap::Cleared() {
  hasMap_ = false;
  Update();
}

void TStaleMap::GridChanged() {
  // The counter only goes up, so undoing an edit also counts as a change: the map stays stale even
  // when the cells are back as they were.
  ++version_.Grid;
  Update();
}

void TStaleMap::LevelsChanged() {
  ++version_.Levels;
  Update();
}

void TStaleMap::Update() {
  // Says what changed: the data, the levels, or both.
  label_->setText(!StaleLevels() ? kStaleMapText
                  : StaleGrid()  ? kStaleDataAndLevelsText
                                 : kStaleLevelsText);
  label_->setVisible(IsStale());
  plot_->SetDimmed(IsStale());
}
