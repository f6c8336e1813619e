/*
 * Turns the map choice, held as plain texts and flags, into the level rule, bands and style a plot
 * run uses. LevelRuleOf does the reading, and BandsOf goes through it, so an unreadable level text
 * throws from either. SameLevels compares rules already read, not texts.
 */
#include "app/window/map_choice.h"

#include "app/plot/plot_limits.h"

TLevelRule LevelRuleOf(const TLevelTexts& texts) {
  TLevelRule rule;
  switch (texts.Kind) {
    case TLevelRuleKind::Even: break;
    case TLevelRuleKind::Nice:
      // Checked here because the count arrives as a number and passes through no parser; 0 throws,
      // 1 and kMaxContourLevels are accepted.
      if (texts.NiceCount < 1 || texts.NiceCount > kMaxContourLevels)
        throw ELevelRuleError("The number of levels must be from 1 to " +
                              std::to_string(kMaxContourLevels) + ", not " +
                              std::to_string(texts.NiceCount));
      rule.Count = texts.NiceCount;
      break;
    case TLevelRuleKind::Interval:
      rule.Step = ParseLevelStep(texts.Step.toStdString());
      // An empty base counts the steps from 0.
      if (!texts.Base.trimmed().isEmpty()) rule.Base = ParseDecimal(texts.Base.toStdString());
      break;
    case TLevelRuleKind::List:
      rule.List = ParseLevelList(texts.List.toStdString(), kMaxContourLevels);
      break;
    case TLevelRuleKind::Range: rule = ParseLevelRange(texts.Range.toStdString()); break;
  }
  // Set after the switch because the Range case replaces the whole rule; a Kind set earlier would
  // be overwritten there.
  rule.Kind = texts.Kind;
  return rule;
}

bool SameLevels(const TLevelRule& a, const TLevelRule& b) {
  if (a.Kind != b.Kind) return false;
  switch (a.Kind) {
    case TLevelRuleKind::Even: return true;  // the count box's count, whatever it is
    case TLevelRuleKind::Nice: return a.Count == b.Count;
    // Compares the numbers read, so a step retyped from 0.5 to 0.50 still counts as the same.
    case TLevelRuleKind::Interval:
      return a.Step.Value == b.Step.Value && a.Base.Value == b.Base.Value;
    case TLevelRuleKind::List: return a.List == b.List;
    case TLevelRuleKind::Range: return a.Min == b.Min && a.Max == b.Max;
  }
  return false;
}

TBandChoice BandsOf(const TMapChoice& choice) {
  return {LevelRuleOf(choice.Levels), choice.Colormap, choice.Reverse};
}

TMapStyle StyleOf(const TMapChoice& choice) {
  TMapStyle style;
  style.Aspect = choice.EqualScale ? TAspect::Equal : TAspect::Fill;
  style.Axes = choice.Axes;
  style.Title = choice.Title.toStdString();
  style.Units = choice.Units.toStdString();
  return style;
}
