/*
 * Checks how ManPage turns a help text into a roff manual page. A table pairs small help texts
 * with the piece of page each must give, and one parameterised test looks for that piece. Two more
 * tests feed in the real help from RenderUsage, for the title line and for the option names.
 */
#include "app/info/man_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>
#include <string>

#include "app/cli/command_line.h"

namespace {

// How a help text's pieces come out in roff.
struct HelpCase {
  // GoogleTest makes this the end of the test's name, so it must be unique and hold letters,
  // digits and underscores only.
  const char* Name;
  const char* Help;
  const char* Expected;  // a part of the page
};

// Expected indents are what remains once the block's own margin is gone: the second usage line has
// 10 spaces, less the 7 of "Usage: ", which leaves 3; in Examples the margin is 2, so 4 spaces
// become 2.
const HelpCase kHelpCases[] = {
    {"UsageBecomesTheSynopsis", "Usage: contourplot render [DATA]\n          [--size WxH]\n",
     ".SH SYNOPSIS\n.nf\n\\fBcontourplot\\fR [\\fIDATA\\fR]\n\\fBcontourplot \\-\\-version\\fR\n"
     "contourplot render [DATA]\n   [\\-\\-size WxH]\n.fi\n"},
    {"ProseBeforeTheOptionsDescribesRender", "Draws the map\nof DATA.\n\n  --levels N  levels\n",
     ".SS \"contourplot render\"\n.PP\nDraws the map of DATA.\n.SH OPTIONS\n"},
    {"OptionWithArgumentAndExample",
     "  --size WxH   size of the map in pixels (default 337x384); the key is\n"
     "               always 111x271        e.g. --size 800x600\n",
     ".TP\n\\fB\\-\\-size\\fR \\fIWxH\\fR\nsize of the map in pixels (default 337x384); the key is "
     "always 111x271\n.br\ne.g. \\fB\\-\\-size 800x600\\fR\n"},
    {"ExampleOnALineOfItsOwn",
     "  --output PLOT.png  write the map\n                     e.g. --output m.svg\n",
     "\\fB\\-\\-output\\fR \\fIPLOT.png\\fR\nwrite the map\n.br\ne.g. \\fB\\-\\-output "
     "m.svg\\fR\n"},
    {"ShortAndLongNames", "  -h, --help   show this help\n",
     ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nshow this help\n"},
    {"ProseAfterTheOptionsStaysWithThem", "  --key K  the key\n\nPictures are PNG.\n",
     "\\fB\\-\\-key\\fR \\fIK\\fR\nthe key\n.PP\nPictures are PNG.\n"},
    {"TitledBlockKeepsItsLines", "Examples:\n  contourplot render --output a.png\n    b\n",
     ".SH EXAMPLES\n.RS 4\n.nf\ncontourplot render \\-\\-output a.png\n  b\n.fi\n.RE\n"},
    {"LabelStartsASection", "Examples:\n  x\n\nFiles are kept.\nExit status: 0 done; 1\nfailed.\n",
     ".SH NOTES\n.PP\nFiles are kept.\n.SH EXIT STATUS\n.PP\n0 done; 1 failed.\n"},
    {"RoffCharactersAreEscaped", "A \\ b\n.c d\n", ".PP\nA \\e b .c d\n"},
    {"LeadingDotIsNoRequest", "  --x  .5 or more\n", "\\fB\\-\\-x\\fR\n\\&.5 or more\n"},
};

// GoogleTest finds this through the argument's namespace; without it a failure would show the
// parameter as raw bytes.
void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.Name; }

class ManPageOf : public ::testing::TestWithParam<HelpCase> {};

TEST_P(ManPageOf, WritesRoff) {
  const std::string page = ManPage(GetParam().Help, "1.2");
  EXPECT_NE(page.find(GetParam().Expected), std::string::npos) << page;
}

INSTANTIATE_TEST_SUITE_P(Help, ManPageOf, ::testing::ValuesIn(kHelpCases),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(ManPage, NamesTheVersionAndTheWindow) {
  const std::string page = ManPage(RenderUsage(), "1.2-3-gabc");
  // rfind from position 0 can match only at the start, so the title line must open the page.
  EXPECT_EQ(
      page.rfind(".TH CONTOURPLOT 1 \"\" \"contourplot 1.2\\-3\\-gabc\" \"User Commands\"\n", 0),
      0u);
  for (const char* part :
       {".SH NAME\n", ".SH DESCRIPTION\n", "File > Open (Ctrl+O)", ".SH FILES\n"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
}

// Every option the help lists is named under OPTIONS, whichever options the
// command line has.
TEST(ManPage, NamesEveryOptionOfTheHelpUnderOptions) {
  const std::string help = RenderUsage();
  const std::string page = ManPage(help, "1.2");
  const size_t optionsAt = page.find(".SH OPTIONS\n");
  ASSERT_NE(optionsAt, std::string::npos);
  // The section runs to the next heading, searched for from one past its own. If none follows, the
  // count is larger than what is left and substr stops at the end.
  const std::string optionsSection =
      page.substr(optionsAt, page.find(".SH ", optionsAt + 1) - optionsAt);
  // A name must follow the start, a space, a comma or a bracket, so the hyphen inside left-hand
  // counts as no option.
  const std::regex option("(^|[ ,\\[])(--?[a-z][a-z-]*)");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  // Without this, a pattern that matched nothing would leave the loop below empty and the test
  // passing.
  ASSERT_GE(options.size(), 9u);
  for (const std::string& name : options) {
    std::string escaped;
    for (const char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(optionsSection.find(escaped), std::string::npos) << name << '\n' << page;
  }
}

}  // namespace
