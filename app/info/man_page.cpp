/*
 * Turns the help text of the render command into a roff manual page. The text is split into blocks
 * at blank lines, and each block is recognised by its shape as usage, options, a titled listing or
 * prose, then appended to the buffer of its part. The page is assembled at the end from those
 * buffers and the fixed window paragraphs. The order of the blocks matters, because prose goes to
 * the part that was opened last.
 */
#include "app/info/man_page.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/info/about_text.h"

namespace {

using TLines = std::vector<std::string>;

// The window's part of the manual: the help text covers only "render".
constexpr std::string_view kWindowParagraphs[] = {
    "contourplot turns scattered (X, Y, value) points into a filled contour map: the points "
    "are triangulated (Delaunay), the triangles are cut along evenly spaced levels and the "
    "bands are painted from blue to red, with a colour key beside the map.",
    "contourplot [DATA] opens the window, with the points of DATA in its grid when a data "
    "file is named (its format is given under DATA below). Type the points into the grid, "
    "paste a block copied from a spreadsheet or text editor (Ctrl+V), or read a data file "
    "with File > Open (Ctrl+O), File > Open recent or by dropping it on the window.",
    "Choose the number of levels and press Create (F5 or Ctrl+Return): the status bar shows "
    "the progress of the run with a Cancel button (or Esc), and afterwards what was "
    "plotted. An error is explained in a message box and its cell is selected in the grid. "
    "The mouse over the map shows X, Y, the value interpolated there and the band's range.",
    "File > Export picture (Ctrl+E) writes the map with its key as PNG, SVG or PDF, File > "
    "Copy picture (Ctrl+Shift+C) puts it on the clipboard and File > Save data as "
    "(Ctrl+Shift+S) writes the grid as CSV. Help > About names the version and the "
    "libraries the program uses.",
    "The Map menu draws layers over the bands: Lines (every level as a line), Index contours "
    "every... (every k-th line thicker), Labels (the level values along the lines), Points (the "
    "data points), Mesh (the triangles) and Hull (the outline of the triangulated area). The "
    "map is redrawn at once, without a new triangulation, exports draw the same layers, and "
    "the choice is remembered for the next start.",
    "contourplot --version prints the version, the licence and the libraries with their "
    "versions and licences.",
};

// One roff text line: backslashes and hyphens escaped (a plain "-" may be
// set as a hyphen, which breaks copied options), and a leading "." or "'"
// kept from being read as a request.
std::string Escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // The added "\&" prints nothing but moves the character off the start of the line: ".conf"
  // becomes "\&.conf".
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

size_t Indent(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  // A line of blanks only counts as all indent, so callers never get npos.
  return first == std::string_view::npos ? line.size() : first;
}

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Words joined by single spaces.
std::string Collapse(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Drops a blank at the start or after another one: "  a   b " is "a b " after the loop, and
    // the last blank goes below.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The text's lines grouped by blank lines, trailing blanks dropped.
std::vector<TLines> Blocks(std::string_view text) {
  // Starts with one empty block, so that blocks.back() is always valid in the loop.
  std::vector<TLines> blocks(1);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (line.empty()) {
      // Opens a new block only after a filled one, so several blank lines in a row still make one
      // break.
      if (!blocks.back().empty()) blocks.emplace_back();
    } else {
      blocks.back().push_back(line);
    }
  }
  // Left over when the text is empty or ends in a blank line. Without it no block is empty, and
  // the readers can use block[0] unchecked.
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

// Where the gap of two or more blanks after a line's first word group
// starts, or npos.
size_t GapAfterTerm(std::string_view line) { return line.find("  ", Indent(line)); }

// Options are recognised by layout alone: the first line is indented and has a gap of two blanks
// after its term, and no later line is indented less. "  --levels N   How many" passes, with
// indent 2 and the gap at 12.
bool IsOptionBlock(const TLines& block) {
  const size_t indent = Indent(block[0]);
  if (indent == 0 || GapAfterTerm(block[0]) == std::string_view::npos) return false;
  for (const std::string& line : block)
    if (Indent(line) < indent) return false;
  return true;
}

// "Title:" over indented lines.
bool IsTitledBlock(const TLines& block) {
  // back() is valid here because Blocks() stores no empty lines.
  if (block.size() < 2 || Indent(block[0]) != 0 || block[0].back() != ':') return false;
  for (size_t i = 1; i < block.size(); ++i)
    if (Indent(block[i]) == 0) return false;
  return true;
}

// "Label: text", the label one or two words with a capital first: the
// length of "Label", or 0.
size_t LabelLength(std::string_view line) {
  const size_t colon = line.find(": ");
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isupper(static_cast<unsigned char>(line[0])))
    return 0;
  int spaces = 0;
  for (size_t i = 1; i < colon; ++i) {
    // The character functions are undefined for negative values, which a plain char may hold in
    // UTF-8 text.
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == ' ')
      ++spaces;
    else if (!std::islower(c))
      return 0;
  }
  // "Data format: x" gives 11. "See the file: x" gives 0 for its two blanks, and "DATA: x" gives 0
  // because letters after the first must be lowercase.
  return spaces <= 1 ? colon : 0;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// An option's name and argument: "--size WxH" as bold name, italic argument.
std::string FormatTerm(std::string_view term) {
  std::string out;
  size_t start = 0;
  const std::string words = Collapse(term);
  while (start < words.size()) {
    size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    std::string word = words.substr(start, end - start);
    std::string tail;
    // The comma is taken off the word and put back after the font is reset, so it prints plain:
    // "-o, --size WxH" becomes "\fB\-o\fR, \fB\-\-size\fR \fIWxH\fR".
    if (!word.empty() && word.back() == ',') {
      word.pop_back();
      tail = ",";
    }
    if (!out.empty()) out += ' ';
    out += (word[0] == '-' ? "\\fB" : "\\fI") + Escape(word) + "\\fR" + tail;
    start = end + 1;
  }
  return out;
}

struct TSection {
  std::string Title;
  std::string Body;  // roff
  // Set for a titled listing, whose body already ends with its closing requests; Target() then
  // opens a new section rather than adding prose to it.
  bool Verbatim = false;
};

// Reads the whole help text in the constructor, each block into the buffer of its part; Page()
// only joins the buffers and changes nothing.
class TManWriter {
 public:
  explicit TManWriter(std::string_view help) {
    for (const TLines& block : Blocks(help)) Read(block);
  }

  std::string Page(std::string_view version) const {
    std::string page = ".TH CONTOURPLOT 1 \"\" \"" + Escape(std::string(kProgramName) + " ") +
                       Escape(version) + "\" \"User Commands\"\n";
    page += ".\\\" Written by contourplot --man from contourplot render --help.\n";
    // Turns off hyphenation and justification, which would otherwise break or stretch commands and
    // option names.
    page += ".nh\n.ad l\n";
    page += ".SH NAME\n" + std::string(kProgramName) + " \\- " + Escape(kProgramSummary) + "\n";
    // The .nf here lasts until the .fi after synopsis_, so each usage line keeps a line of its
    // own.
    page += ".SH SYNOPSIS\n.nf\n\\fBcontourplot\\fR [\\fIDATA\\fR]\n";
    page += "\\fBcontourplot \\-\\-version\\fR\n" + synopsis_ + ".fi\n";
    page += ".SH DESCRIPTION\n";
    for (const std::string_view paragraph : kWindowParagraphs)
      page += ".PP\n" + Escape(paragraph) + "\n";
    page += ".SS \"contourplot render\"\n" + description_;
    page += ".SH OPTIONS\n" + options_;
    for (const TSection& section : sections_)
      page += ".SH " + Escape(section.Title) + "\n" + section.Body;
    page += ".SH FILES\n.TP\n.I ~/.config/contourplot/contourplot.conf\n";
    page += "The window's size and place, the last folder and the recent files.\n";
    return page;
  }

 private:
  void Read(const TLines& block) {
    // Tested first because "Usage: " also fits the label pattern of ReadProse, which would make a
    // section of it. Prose comes last and takes whatever no other test claims.
    if (block[0].rfind("Usage: ", 0) == 0)
      ReadUsage(block);
    else if (IsOptionBlock(block))
      ReadOptions(block);
    else if (IsTitledBlock(block))
      ReadTitled(block);
    else
      ReadProse(block);
  }

  void ReadUsage(const TLines& block) {
    constexpr size_t kPrefix = 7;  // "Usage: "
    // Removes "Usage: " from the first line and at most as many blanks from the others, so
    // continuation lines stay aligned: one indented by 9 keeps 2.
    for (size_t i = 0; i < block.size(); ++i)
      synopsis_ +=
          Escape(block[i].substr(i == 0 ? kPrefix : std::min(kPrefix, Indent(block[i])))) + "\n";
  }

  void ReadOptions(const TLines& block) {
    seenOptions_ = true;
    const size_t indent = Indent(block[0]);
    std::string description;
    std::vector<std::string> examples;
    // Ends the current option: its gathered text becomes one paragraph, and its examples follow,
    // each on its own line. It runs before each new term and after the last line; the first call
    // finds nothing to write.
    const auto flush = [&] {
      if (!description.empty()) options_ += Escape(Collapse(description)) + "\n";
      for (const std::string& example : examples)
        options_ += ".br\ne.g. \\fB" + Escape(example) + "\\fR\n";
      description.clear();
      examples.clear();
    };
    for (const std::string& line : block) {
      std::string_view text = line;
      // A line at the block's own indent starts a new option, and a deeper one continues the
      // description. A term with no gap after it takes its description from the lines below.
      if (Indent(line) == indent) {
        flush();
        const size_t gap = GapAfterTerm(line);
        options_ += ".TP\n" +
                    FormatTerm(text.substr(0, gap == std::string::npos ? text.size() : gap)) + "\n";
        text = gap == std::string::npos ? std::string_view() : text.substr(gap);
      }
      // An example sits apart in its column: "e.g. --levels 12".
      const size_t example = text.find("e.g. ");
      // Apart means that only blanks, or at least two blanks, stand before "e.g. "; within a
      // sentence it stays part of the description.
      const bool apart = example != std::string_view::npos &&
                         (Trim(text.substr(0, example)).empty() ||
                          (example >= 2 && text.substr(example - 2, 2) == "  "));
      if (apart) {
        description += ' ' + std::string(text.substr(0, example));
        // Skips the five characters of "e.g. ", which flush writes again in front of the bold
        // command.
        examples.push_back(Collapse(text.substr(example + 5)));
      } else {
        description += ' ' + std::string(text);
      }
    }
    flush();
  }

  void ReadTitled(const TLines& block) {
    // The title loses its colon, and .nf keeps the lines below as typed, with no refilling.
    TSection section{Upper(block[0].substr(0, block[0].size() - 1)), ".RS 4\n.nf\n", true};
    // The smallest indent is cut from each line, which keeps the layout: lines indented 2, 4 and 2
    // come out at 0, 2 and 0.
    size_t indent = Indent(block[1]);
    for (size_t i = 1; i < block.size(); ++i) indent = std::min(indent, Indent(block[i]));
    for (size_t i = 1; i < block.size(); ++i)
      section.Body += Escape(block[i].substr(indent)) + "\n";
    section.Body += ".fi\n.RE\n";
    sections_.push_back(section);
  }

  void ReadProse(const TLines& block) {
    std::string paragraph;
    // Asks Target() at the moment of writing, so the text lands in whatever part is open by then.
    const auto flush = [&] {
      if (!paragraph.empty()) Target() += ".PP\n" + Escape(Collapse(paragraph)) + "\n";
      paragraph.clear();
    };
    for (const std::string& line : block) {
      const size_t label = LabelLength(line);
      if (label == 0) {
        paragraph += ' ' + line;
        continue;
      }
      // Must come before the new section is added, or the text gathered so far would end up under
      // the wrong title.
      flush();
      // "Exit status: 0 on success" opens the section EXIT STATUS, and its paragraph starts with
      // what follows the colon.
      sections_.push_back({Upper(line.substr(0, label)), "", false});
      paragraph = line.substr(label + 1);
    }
    flush();
  }

  // Where prose goes: see the header.
  std::string& Target() {
    // The last section takes the prose once there is one; before that it goes after the options if
    // they have been read, else to the description. The returned reference may point into
    // sections_, so it must be used before another section is added.
    if (!sections_.empty()) {
      if (sections_.back().Verbatim) sections_.push_back({"NOTES", "", false});
      return sections_.back().Body;
    }
    return seenOptions_ ? options_ : description_;
  }

  std::string synopsis_;
  std::string description_;
  std::string options_;
  std::vector<TSection> sections_;
  bool seenOptions_ = false;
};

}  // namespace

// The writer keeps copies of the text it reads, so both views need to last only for this call.
std::string ManPage(std::string_view renderHelp, std::string_view version) {
  return TManWriter(renderHelp).Page(version);
}
