// Asking whether to save changed data before it is lost: Save, Discard or
// Cancel, in a warning message box unless a question was installed (tests
// answer with a button).
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

inline const QString kUnsavedDataText = QStringLiteral("The data in the grid has been changed.");
inline const QString kUnsavedDataQuestion = QStringLiteral("Do you want to save it first?");

// Returns QMessageBox::Save, Discard or Cancel.
using TSaveQuestion = std::function<QMessageBox::StandardButton(QWidget* parent)>;

// Installs question (an empty one puts the message box back); returns the previous one.
TSaveQuestion SetSaveQuestion(TSaveQuestion question);

QMessageBox::StandardButton AskToSave(QWidget* parent);
