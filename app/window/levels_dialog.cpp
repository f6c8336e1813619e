/*
 * Lets the user pick one of five level rules and type its texts, and closes only on texts that can
 * be read. The radio buttons sit in a group whose ids are the rule kinds, so the checked id is the
 * chosen rule. On OK, accept collects the texts, tries them with LevelRuleOf and, if they are
 * refused, shows the message and asks FieldOf where to put the focus. The parsed rule itself is
 * not kept: callers get the texts.
 */
#include "app/window/levels_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/plot/plot_limits.h"

namespace {

QLineEdit* TextField(QWidget* parent, const QString& text, const QString& hint) {
  auto* field = new QLineEdit(text, parent);
  field->setPlaceholderText(hint);
  return field;
}

}  // namespace

TLevelsDialog::TLevelsDialog(QWidget* parent, const TLevelTexts& texts)
    : QDialog(parent), rules_(new QButtonGroup(this)) {
  setWindowTitle(tr("Levels"));
  Even = new QRadioButton(tr("&Even: as many levels as the Contours box says"), this);
  Nice = new QRadioButton(tr("&Nice: about"), this);
  Interval = new QRadioButton(tr("&Interval: every"), this);
  List = new QRadioButton(tr("&At:"), this);
  Range = new QRadioButton(tr("&Range:"), this);
  NiceCount = new QSpinBox(this);
  NiceCount->setRange(1, kMaxContourLevels);
  NiceCount->setValue(texts.NiceCount);
  NiceCount->setSuffix(tr(" levels on a round step"));
  Step = TextField(this, texts.Step, tr("step"));
  Base = TextField(this, texts.Base, "0");
  ListText = TextField(this, texts.List, tr("v1, v2, …"));
  RangeText = TextField(this, texts.Range, tr("MIN:MAX"));
  Error = new QLabel(this);
  Error->setObjectName("LevelsError");
  Error->setWordWrap(true);
  Error->setStyleSheet("color: #b00000");
  Error->hide();

  // The buttons' ids are the rules they choose.
  const std::pair<QRadioButton*, TLevelRuleKind> buttons[] = {{Even, TLevelRuleKind::Even},
                                                              {Nice, TLevelRuleKind::Nice},
                                                              {Interval, TLevelRuleKind::Interval},
                                                              {List, TLevelRuleKind::List},
                                                              {Range, TLevelRuleKind::Range}};
  for (const auto& [button, kind] : buttons) rules_->addButton(button, static_cast<int>(kind));
  // The group finds the button by id, so a kind without a row in the table above would give a null
  // pointer here. One button is checked from the start, which Texts relies on when it casts
  // checkedId() to a kind.
  rules_->button(static_cast<int>(texts.Kind))->setChecked(true);

  // Typing into a rule's field chooses the rule.
  connect(NiceCount, &QSpinBox::valueChanged, Nice, [this] { Nice->setChecked(true); });
  for (auto [field, button] : {std::pair{Step, Interval}, std::pair{Base, Interval},
                               std::pair{ListText, List}, std::pair{RangeText, Range}})
    connect(field, &QLineEdit::textEdited, button, [button] { button->setChecked(true); });

  auto* grid = new QGridLayout;
  grid->addWidget(Even, 0, 0, 1, 2);
  grid->addWidget(Nice, 1, 0);
  grid->addWidget(NiceCount, 1, 1);
  auto* interval = new QHBoxLayout;
  interval->addWidget(Step, 1);
  interval->addWidget(new QLabel(tr("from"), this));
  interval->addWidget(Base, 1);
  grid->addWidget(Interval, 2, 0);
  grid->addLayout(interval, 2, 1);
  grid->addWidget(List, 3, 0);
  grid->addWidget(ListText, 3, 1);
  grid->addWidget(Range, 4, 0);
  grid->addWidget(RangeText, 4, 1);
  grid->addWidget(new QLabel(tr("with as many levels as the Contours box says"), this), 5, 1);
  grid->setColumnStretch(1, 1);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept is virtual, so this reaches the override below and its check of the texts.
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addLayout(grid);
  column->addWidget(Error);
  column->addWidget(box);
  setMinimumWidth(420);
}

// The texts of the rules not chosen are returned too, so they can be offered again when the dialog
// is next opened with them.
TLevelTexts TLevelsDialog::Texts() const {
  TLevelTexts texts;
  texts.Kind = static_cast<TLevelRuleKind>(rules_->checkedId());
  texts.NiceCount = NiceCount->value();
  texts.Step = Step->text();
  texts.Base = Base->text();
  texts.List = ListText->text();
  texts.Range = RangeText->text();
  return texts;
}

void TLevelsDialog::accept() {
  const TLevelTexts texts = Texts();
  try {
    // Called only for its exception; the result is dropped. Just ELevelRuleError keeps the dialog
    // open here, other exceptions pass on to the caller.
    LevelRuleOf(texts);
  } catch (const ELevelRuleError& error) {
    Error->setText(QString::fromStdString(error.what()));
    Error->show();
    QWidget* field = FieldOf(texts.Kind);
    field->setFocus();
    // The count of the Nice rule is a spin box and the Even rule has only its button, so the cast
    // gives null for them and they get the focus alone.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    return;
  }
  Error->hide();
  QDialog::accept();
}

QWidget* TLevelsDialog::FieldOf(TLevelRuleKind kind) const {
  switch (kind) {
    case TLevelRuleKind::Even: return Even;
    case TLevelRuleKind::Nice: return NiceCount;
    // Interval has two fields and the error does not say which was refused, so the step is parsed
    // once more. If it fails again, it is the field to correct; if it reads, the base is taken to
    // be at fault. With step "abc" and base "0" the focus goes to Step, with step "10" and base
    // "x" to Base.
    case TLevelRuleKind::Interval: try { ParseLevelStep(Step->text().toStdString());
      } catch (const ELevelRuleError&) {
        return Step;
      }
      return Base;
    case TLevelRuleKind::List: return ListText;
    case TLevelRuleKind::Range: return RangeText;
  }
  return Even;
}
