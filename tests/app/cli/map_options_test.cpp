/*
 * Checks how ParseMapArguments splits a command line: the map options end up as typed values in
 * Options, other arguments stay in Rest in their order, and a mistake is reported as text in
 * Error. Tests of valid input mostly go through Parsed, which also demands an empty Error and an
 * empty Rest. Tests of bad input look at Error alone, either as the whole message or as a part of
 * it. IsMapOption, which tells whether a name belongs to this parser, is tested by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/map_options.h"

namespace {

using Args = std::vector<std::string>;

// For arguments that are map options throughout. The expectations are not fatal, so a failed parse
// is reported and the test still goes on with whatever Options holds.
TMapOptions Parsed(const Args& args) {
  const TMapArguments parsed = ParseMapArguments(args);
  EXPECT_EQ(parsed.Error, "");
  EXPECT_TRUE(parsed.Rest.empty());
  return parsed.Options;
}

// None of these arguments may change an option. "--levels" belongs to another parser although
// "--levels-nice" is claimed here, and "--" ends the options: the "--axes" after it stays in Rest,
// along with the "--" itself, and Axes remains false.
TEST(MapOptions, EveryOptionIsOffByDefault) {
  const TMapArguments parsed =
      ParseMapArguments({"survey.csv", "--levels", "12", "--picture", "map.pdf", "--", "--axes"});
  EXPECT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Rest,
            (Args{"survey.csv", "--levels", "12", "--picture", "map.pdf", "--", "--axes"}));
  const TMapOptions& o = parsed.Options;
  EXPECT_EQ(o.Style.Aspect, TAspect::Fill);
  EXPECT_FALSE(o.Style.Axes);
  // An axis label that was not given is an unset optional, which differs from one given as empty
  // text.
  EXPECT_FALSE(o.Style.XLabel.has_value());
  EXPECT_FALSE(o.Style.YLabel.has_value());
  EXPECT_EQ(o.Levels.Kind, TLevelRuleKind::Even);
  EXPECT_EQ(o.Colormap, TColormap::Classic);
  EXPECT_FALSE(o.Reverse);
  EXPECT_EQ(o.Style.Units, "");
  EXPECT_EQ(o.Style.Title, "");
  EXPECT_EQ(o.Style.Dpi, 0);
}

// Mixes "--name value" with "--name=value" and puts a foreign option in the middle. Both
// "--picture" and its value must come through in Rest, next to the input file and in the original
// order.
TEST(MapOptions, AMapToPublish) {
  const TMapArguments parsed = ParseMapArguments(
      {"dem.csv", "--aspect", "equal", "--axes", "--interval", "400", "--colormap=terrain",
       "--title", "Survey 2026", "--units", "Elevation (m)", "--picture", "map.pdf", "--dpi", "300",
       "--xlabel=Easting (m)", "--ylabel", "", "--reverse"});
  EXPECT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Rest, (Args{"dem.csv", "--picture", "map.pdf"}));
  const TMapOptions& o = parsed.Options;
  EXPECT_EQ(o.Style.Aspect, TAspect::Equal);
  EXPECT_TRUE(o.Style.Axes);
  EXPECT_EQ(o.Levels.Kind, TLevelRuleKind::Interval);
  EXPECT_EQ(o.Levels.Step.Value, 400.0L);
  // No --base was given, so the interval's steps count from 0.
  EXPECT_EQ(o.Levels.Base.Value, 0.0L);
  EXPECT_EQ(o.Colormap, TColormap::Terrain);
  EXPECT_TRUE(o.Reverse);
  EXPECT_EQ(o.Style.Title, "Survey 2026");
  EXPECT_EQ(o.Style.Units, "Elevation (m)");
  EXPECT_EQ(o.Style.Dpi, 300);
  // An optional equals a plain string only when it is set, so these two lines also prove that both
  // labels were taken.
  EXPECT_EQ(o.Style.XLabel, "Easting (m)");
  EXPECT_EQ(o.Style.YLabel, "");  // an empty title asked for: no axis title
}

TEST(MapOptions, LevelRules) {
  TMapOptions o = Parsed({"--levels-nice", "12"});
  EXPECT_EQ(o.Levels.Kind, TLevelRuleKind::Nice);
  EXPECT_EQ(o.Levels.Count, 12);
  // The value "-0.5" starts with a dash and must still be read as the value of --base, not as an
  // option.
  o = Parsed({"--base", "-0.5", "--interval=0.25"});  // --base may come first
  EXPECT_EQ(o.Levels.Kind, TLevelRuleKind::Interval);
  EXPECT_EQ(o.Levels.Step.Value, 0.25L);
  EXPECT_EQ(o.Levels.Base.Value, -0.5L);
  // Blanks after the commas are accepted, and the numbers may be negative as long as they rise.
  o = Parsed({"--levels-at", "-10, 0, 2.5"});
  EXPECT_EQ(o.Levels.Kind, TLevelRuleKind::List);
  EXPECT_EQ(o.Levels.List, (std::vector<long double>{-10.0L, 0.0L, 2.5L}));
  o = Parsed({"--range", "-100:250.5"});
  EXPECT_EQ(o.Levels.Kind, TLevelRuleKind::Range);
  EXPECT_EQ(o.Levels.Min, -100.0L);
  EXPECT_EQ(o.Levels.Max, 250.5L);
  o = Parsed({"--interval", "50", "--interval", "20"});  // the last of one option counts
  EXPECT_EQ(o.Levels.Step.Value, 20.0L);
  o = Parsed({"--aspect", "equal", "--aspect", "fill"});
  EXPECT_EQ(o.Style.Aspect, TAspect::Fill);
  // Takes each listed name through the parser and back through ColormapName, so a name added to
  // kColormapNames is covered without changing this test.
  for (std::string_view name : kColormapNames)
    EXPECT_EQ(ColormapName(Parsed({"--colormap", std::string(name)}).Colormap), name);
  // Both ends of the accepted range, 24 and 2400, are valid themselves; 23 is refused in the error
  // table.
  EXPECT_EQ(Parsed({"--dpi", "24"}).Style.Dpi, 24);
  EXPECT_EQ(Parsed({"--dpi=2400"}).Style.Dpi, 2400);
}

// Messages are compared whole, so a change of wording in the parser has to be made here too. In
// "1,3,2" the 3 rises above 1 but the 2 does not rise above 3, so the message names '2' and then
// the full list. Repeating one option is allowed, but two different options that choose the levels
// are an error, named in the order given. A missing value and an empty one are told apart:
// "--aspect" at the end needs a value, while "--levels-at=" has one that is not a number.
TEST(MapOptions, ErrorsNameTheBadText) {
  const std::pair<Args, const char*> cases[] = {
      {{"--aspect", "square"}, "bad --aspect 'square': expected equal or fill"},
      {{"--aspect"}, "option --aspect needs a value"},
      {{"--axes=yes"}, "option --axes takes no value"},
      {{"--reverse=1"}, "option --reverse takes no value"},
      {{"--levels-nice", "0"},
       "bad --levels-nice '0': expected a number of levels from 1 to 1000000"},
      {{"--levels-nice", "2e3"},
       "bad --levels-nice '2e3': expected a number of levels from 1 to 1000000"},
      {{"--levels-nice", "1000001"},
       "bad --levels-nice '1000001': expected a number of levels from 1 to 1000000"},
      {{"--interval", "0"}, "bad --interval: the step '0' is not above 0"},
      {{"--interval", "-50"}, "bad --interval: the step '-50' is not above 0"},
      {{"--interval", "50m"}, "bad --interval: '50m' is not a number"},
      {{"--interval", "nan"}, "bad --interval: 'nan' is not a number"},
      {{"--interval", "50", "--base", "sea"}, "bad --base: 'sea' is not a number"},
      {{"--base", "10"}, "--base needs --interval: it is where the interval's steps count from"},
      {{"--levels-nice", "5", "--base", "10"},
       "--base needs --interval: it is where the interval's steps count from"},
      {{"--levels-at", "1,3,2"},
       "bad --levels-at: '2' does not rise above the level before it in '1,3,2': levels must "
       "be strictly ascending"},
      {{"--levels-at", "1;2"}, "bad --levels-at: '1;2' is not a number"},
      {{"--levels-at="}, "bad --levels-at: '' is not a number"},
      {{"--range", "10"}, "bad --range: '10' is not a range MIN:MAX"},
      {{"--range", "10:-10"}, "bad --range: the range '10:-10' does not rise from MIN to MAX"},
      {{"--interval", "50", "--levels-at", "1,2"},
       "--interval and --levels-at both choose the levels: give one of them"},
      {{"--range", "0:1", "--levels-nice", "5"},
       "--range and --levels-nice both choose the levels: give one of them"},
      {{"--colormap", "jet"},
       "bad --colormap 'jet': expected classic, viridis, cividis, magma, terrain, grey or rdbu"},
      {{"--dpi", "23"}, "bad --dpi '23': expected dots per inch from 24 to 2400"},
      {{"--dpi", "300dpi"}, "bad --dpi '300dpi': expected dots per inch from 24 to 2400"},
      {{"--dpi", ""}, "bad --dpi '': expected dots per inch from 24 to 2400"},
  };
  for (const auto& [args, message] : cases)
    EXPECT_EQ(ParseMapArguments(args).Error, message) << args.front();
}

// Names must match exactly. The refused ones include near misses: "--levels" is the start of two
// claimed names, "--dpi-x" extends one, and "axes" lacks the dashes.
TEST(MapOptions, OnlyTheMapOptionsAreClaimed) {
  for (const char* name :
       {"--aspect", "--axes", "--xlabel", "--ylabel", "--levels-nice", "--interval", "--base",
        "--levels-at", "--range", "--colormap", "--reverse", "--units", "--title", "--dpi"})
    EXPECT_TRUE(IsMapOption(name)) << name;
  for (const char* name : {"--levels", "--size", "--picture", "--key", "--engine", "--axis",
                           "--dpi-x", "-h", "", "axes"})
    EXPECT_FALSE(IsMapOption(name)) << name;
}

}  // namespace

namespace {

// The five layer flags are off and IndexEvery is 0 unless asked for. The smallest spacing accepted
// here is 2, as 1 is refused in the next test.
TEST(MapOptions, LayerFlagsAndIndexLines) {
  const TMapOptions none = Parsed({});
  EXPECT_FALSE(none.Style.Lines || none.Style.Labels || none.Style.Points || none.Style.Mesh ||
               none.Style.Hull);
  EXPECT_EQ(none.Style.IndexEvery, 0);
  const TMapOptions all =
      Parsed({"--lines", "--index-every", "5", "--labels", "--points", "--mesh", "--hull"});
  EXPECT_TRUE(all.Style.Lines && all.Style.Labels && all.Style.Points && all.Style.Mesh &&
              all.Style.Hull);
  EXPECT_EQ(all.Style.IndexEvery, 5);
  EXPECT_EQ(Parsed({"--index-every=2"}).Style.IndexEvery, 2);
}

// Only a fragment of the message is compared, so the rest of its wording may change. The quotes
// belong to the fragment: '1' cannot be found inside '1001' or in an unquoted number elsewhere in
// the text.
TEST(MapOptions, BadLayerOptionsNameTheText) {
  const struct {
    Args args;
    const char* named;
  } cases[] = {
      {{"--index-every", "1"}, "'1'"},       {{"--index-every", "0"}, "'0'"},
      {{"--index-every", "x"}, "'x'"},       {{"--index-every", "5.5"}, "'5.5'"},
      {{"--index-every", "1001"}, "'1001'"}, {{"--index-every"}, "needs a value"},
      {{"--lines=yes"}, "takes no value"},
  };
  for (const auto& c : cases) {
    const TMapArguments parsed = ParseMapArguments(c.args);
    EXPECT_NE(parsed.Error.find(c.named), std::string::npos) << c.args[0] << ": " << parsed.Error;
  }
}

}  // namespace
