// The manual page, contourplot(1), written in roff from the text that
// "contourplot render --help" prints, so that the two never disagree: the
// build runs "contourplot --man" and installs what it prints.
//
// The help text is read by its layout:
//   "Usage: ..." and its indented lines      SYNOPSIS, after the window's
//   prose before the first option list        DESCRIPTION, after the window's
//   lines "  NAME  what it does", continued   OPTIONS, one entry per option;
//     by deeper indented lines                  "e.g. EXAMPLE" set apart
//   prose after the option lists              OPTIONS, below the entries
//   "Title:" followed by indented lines       a section TITLE, lines kept
//   a line "Label: text" in prose             a section LABEL from there
//   other prose after a titled block          NOTES
// so options added to the help appear in the manual without more work.
#pragma once

#include <string>
#include <string_view>

std::string ManPage(std::string_view renderHelp, std::string_view version);
