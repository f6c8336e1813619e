// What the program says about itself, in one place for "contourplot
// --version" and Help > About: its name, version and licence, and the
// libraries it runs on with their versions and licences.
#pragma once

#include <string>
#include <vector>

inline constexpr char kProgramName[] = "contourplot";
inline constexpr char kProgramSummary[] = "filled contour maps from scattered points";
inline constexpr char kProgramLicence[] = "MIT";

struct TLibraryInfo {
  std::string Name;
  std::string Version;  // the one the program runs with
  std::string Licence;
};

std::vector<TLibraryInfo> UsedLibraries();

// The text of --version: "contourplot VERSION", then the licence and one
// line per library.
std::string VersionText();

// The same as rich text for the About box.
std::string AboutHtml();
