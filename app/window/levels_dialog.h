// TLevelsDialog: Map ▸ Levels…, where the contour levels fall.
//
//   Even       as many levels as the Contours box says, evenly spaced
//   Nice       about N levels on a round step
//   Interval   every STEP, counted from BASE
//   At         exactly the levels listed, "v1, v2, ..."
//   Range      the Contours box's number of levels between MIN and MAX
// Typing into a rule's field chooses that rule. OK reads the chosen rule's
// texts with the level parsers; text they refuse keeps the dialog open with
// the parser's message under the rules and the bad field selected, so
// nothing typed is lost.
#pragma once

#include <QDialog>

#include "app/window/map_choice.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class TLevelsDialog : public QDialog {
  Q_OBJECT
 public:
  TLevelsDialog(QWidget* parent, const TLevelTexts& texts);

  // The texts as the dialog shows them now.
  TLevelTexts Texts() const;
  // Closes only when the chosen rule's texts read.
  void accept() override;

  QRadioButton* Even;
  QRadioButton* Nice;
  QRadioButton* Interval;
  QRadioButton* List;
  QRadioButton* Range;
  QSpinBox* NiceCount;
  QLineEdit* Step;
  QLineEdit* Base;
  QLineEdit* ListText;
  QLineEdit* RangeText;
  // The parser's message for refused text; hidden until then.
  QLabel* Error;

 private:
  // The field to correct when the chosen rule's text is refused.
  QWidget* FieldOf(TLevelRuleKind kind) const;
  QButtonGroup* rules_;
};
