/*
 * Builds the program's description of itself twice, as plain text and as HTML, from the same
 * constants and one library list, so that both name the same versions.
 */
#include "app/info/about_text.h"

#include <gmp.h>
#include <QtGlobal>

#include "app/info/program_version.h"

std::vector<TLibraryInfo> UsedLibraries() {
  // qVersion() and gmp_version come from the libraries loaded at run time, which may be newer than
  // the headers compiled against.
  return {
      {"Qt", qVersion(), "LGPL-3.0-only"},
      // The exact geometric predicates' big numbers.
      {"GMP", gmp_version, "LGPL-3.0-or-later or GPL-2.0-or-later"},
  };
}

std::string VersionText() {
  std::string text = std::string(kProgramName) + " " + ProgramVersion() + "\n";
  text += std::string("Licence: ") + kProgramLicence + "\n";
  text += "Libraries:\n";
  for (const TLibraryInfo& library : UsedLibraries())
    text += "  " + library.Name + " " + library.Version + " (" + library.Licence + ")\n";
  return text;
}

std::string AboutHtml() {
  std::string html = std::string("<h3>") + kProgramName + " " + ProgramVersion() + "</h3>";
  html += std::string("<p>") + kProgramSummary + ".</p>";
  html += std::string("<p>Licence: ") + kProgramLicence + ".</p>";
  html += "<p>Libraries:</p><ul>";
  for (const TLibraryInfo& library : UsedLibraries())
    html += "<li>" + library.Name + " " + library.Version + ", " + library.Licence + "</li>";
  html += "</ul>";
  return html;
}
