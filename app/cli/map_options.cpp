/*
 * Turns the map's command line options into one TMapOptions and hands back the arguments that
 * belong to others. ParseMapArguments lends SplitOptions its callbacks: IsMapOption and IsFlag
 * classify a name, then TakeFlag or ApplyValue stores the option at once, so a repeated one keeps
 * its last value. A TRuleChoice lives as long as one parse and lets the level options, met one by
 * one, be checked against each other. Errors travel as EOptionError up to ParseMapArguments, which
 * returns them as text.
 */
#include "app/cli/map_options.h"

#include <array>
#include <charconv>

#include "app/cli/option_split.h"
#include "app/plot/plot_limits.h"

namespace {

// Options that stand alone; every other map option takes a value.
constexpr std::array<std::string_view, 2> kFlags = {"--axes", "--reverse"};
// A name listed here also needs its branch in ApplyValue: the chain there has no final else, so
// without one the option and its value would be accepted and dropped.
constexpr std::array<std::string_view, 13> kValueOptions = {
    "--aspect", "--xlabel",    "--ylabel",     "--levels-nice", "--interval",
    "--base",   "--levels-at", "--range",      "--colormap",    "--units",
    "--title",  "--dpi",       "--index-every"};

// The layers over the bands, each turned on by a flag of its own.
struct TLayerFlag {
  std::string_view Name;
  bool TMapStyle::*Field;
};
// One row is all a new layer flag needs: IsFlag recognises it and TakeFlag sets the member it
// points to, both through LayerFlag.
constexpr std::array<TLayerFlag, 5> kLayerFlags = {{{"--lines", &TMapStyle::Lines},
                                                    {"--labels", &TMapStyle::Labels},
                                                    {"--points", &TMapStyle::Points},
                                                    {"--mesh", &TMapStyle::Mesh},
                                                    {"--hull", &TMapStyle::Hull}}};

const TLayerFlag* LayerFlag(std::string_view name) {
  for (const TLayerFlag& flag : kLayerFlags)
    if (name == flag.Name) return &flag;
  return nullptr;
}

bool IsFlag(std::string_view name) {
  if (LayerFlag(name)) return true;
  for (std::string_view flag : kFlags)
    if (name == flag) return true;
  return false;
}

using EMapOptionError = EOptionError;

[[noreturn]] void Refuse(std::string_view name, std::string_view value, const std::string& why) {
  throw EMapOptionError("bad " + std::string(name) + " '" + std::string(value) + "': " + why);
}

int32_t WholeNumber(std::string_view name, std::string_view value, int64_t min, int64_t max,
                    const std::string& what) {
  int64_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole text must be the number: for "12x" from_chars stops at the x, end falls short and
  // the value is refused. The range test also guards the cast below, which keeps the value as long
  // as max fits int32_t.
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < min ||
      number > max)
    Refuse(name, value,
           "expected " + what + " from " + std::to_string(min) + " to " + std::to_string(max));
  return static_cast<int32_t>(number);
}

// The level rule an option chose, remembered to refuse a second one.
struct TRuleChoice {
  std::string Option;  // empty: none yet
  bool Base = false;
};

// Giving the same option twice is allowed and the last one wins: "--interval 5 --interval 10"
// leaves a step of 10. "--interval 5 --range 0:10" is refused because the names differ.
void ChooseRule(TMapOptions& options, TRuleChoice& choice, std::string_view name, TLevelRule rule) {
  if (!choice.Option.empty() && choice.Option != name)
    throw EMapOptionError(choice.Option + " and " + std::string(name) +
                          " both choose the levels: give one of them");
  choice.Option = std::string(name);
  const TDecimal base = options.Levels.Base;
  // This replaces the whole rule, Base included; without the copy taken above, "--base 2
  // --interval 5" would lose its 2.
  options.Levels = std::move(rule);
  options.Levels.Base = base;  // --base may come first
}

void ApplyValue(TMapOptions& options, TRuleChoice& choice, std::string_view name,
                const std::string& value) {
  // A level rule's own message names the text it refuses.
  auto levelRule = [&](auto&& parse) {
    try {
      return parse();
    } catch (const ELevelRuleError& error) {
      // Converted because ParseMapArguments catches EOptionError, not the level parser's own type.
      throw EMapOptionError("bad " + std::string(name) + ": " + error.what());
    }
  };
  if (name == "--aspect") {
    if (value != "equal" && value != "fill") Refuse(name, value, "expected equal or fill");
    options.Style.Aspect = value == "equal" ? TAspect::Equal : TAspect::Fill;
  } else if (name == "--xlabel") {
    options.Style.XLabel = value;
  } else if (name == "--ylabel") {
    options.Style.YLabel = value;
  } else if (name == "--levels-nice") {
    TLevelRule rule;
    rule.Kind = TLevelRuleKind::Nice;
    rule.Count = WholeNumber(name, value, 1, kMaxContourLevels, "a number of levels");
    ChooseRule(options, choice, name, std::move(rule));
  } else if (name == "--interval") {
    TLevelRule rule;
    rule.Kind = TLevelRuleKind::Interval;
    rule.Step = levelRule([&] { return ParseLevelStep(value); });
    ChooseRule(options, choice, name, std::move(rule));
  } else if (name == "--base") {
    // The base only adjusts a rule, so it bypasses ChooseRule and does not clash with --interval.
    options.Levels.Base = levelRule([&] { return ParseDecimal(value); });
    choice.Base = true;
  } else if (name == "--levels-at") {
    TLevelRule rule;
    rule.Kind = TLevelRuleKind::List;
    rule.List = levelRule([&] { return ParseLevelList(value, kMaxContourLevels); });
    ChooseRule(options, choice, name, std::move(rule));
  } else if (name == "--range") {
    ChooseRule(options, choice, name, levelRule([&] { return ParseLevelRange(value); }));
  } else if (name == "--colormap") {
    try {
      options.Colormap = ParseColormap(value);
    } catch (const EColormapError&) {
      Refuse(name, value, "expected " + ColormapNameList());
    }
  } else if (name == "--units") {
    options.Style.Units = value;
  } else if (name == "--title") {
    options.Style.Title = value;
  } else if (name == "--index-every") {
    options.Style.IndexEvery = WholeNumber(name, value, 2, kMaxIndexEvery, "a number of levels");
  } else if (name == "--dpi") {
    options.Style.Dpi = WholeNumber(name, value, kMinDpi, kMaxDpi, "dots per inch");
  }
}

// A flag that is neither a layer nor --axes lands on Reverse, so a new name in kFlags needs a case
// of its own here.
void TakeFlag(TMapOptions& options, std::string_view name) {
  if (const TLayerFlag* layer = LayerFlag(name))
    options.Style.*layer->Field = true;
  else
    (name == "--axes" ? options.Style.Axes : options.Reverse) = true;
}

}  // namespace

bool IsMapOption(std::string_view name) {
  if (IsFlag(name)) return true;
  for (std::string_view option : kValueOptions)
    if (name == option) return true;
  return false;
}

TMapArguments ParseMapArguments(const std::vector<std::string>& args) {
  TMapArguments parsed;
  TRuleChoice choice;
  const TOptionGroup group{IsMapOption, IsFlag,
                           [&](const std::string& name, const std::string& value) {
                             if (IsFlag(name))
                               TakeFlag(parsed.Options, name);
                             else
                               ApplyValue(parsed.Options, choice, name, value);
                           }};
  try {
    parsed.Rest = SplitOptions(args, group);
    // Tested after the walk, since --interval may follow --base.
    if (choice.Base && parsed.Options.Levels.Kind != TLevelRuleKind::Interval)
      throw EMapOptionError("--base needs --interval: it is where the interval's steps count from");
  } catch (const EMapOptionError& error) {
    // A walk that throws leaves Rest empty but Options partly filled, so Error must be looked at
    // before either.
    parsed.Error = error.what();
  }
  return parsed;
}
