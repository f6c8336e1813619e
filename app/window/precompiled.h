// The Qt headers most of the window's sources include, parsed once for the
// whole library (app/CMakeLists.txt precompiles it).
#pragma once

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QString>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>
