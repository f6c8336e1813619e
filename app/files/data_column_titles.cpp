/*
 * Looks up the X and Y axis titles in a data file's first row, falling back to the defaults in
 * TAxisTitles when there is no path, no header or no readable file.
 */
#include "app/files/data_column_titles.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <exception>

#include "app/files/data_file.h"

namespace {

// The header field a column choice names: a position from 1 or a header's text.
std::string HeaderField(const std::vector<std::string>& header, const std::string& choice,
                        size_t fallback) {
  if (choice.empty()) return fallback < header.size() ? header[fallback] : std::string();
  if (std::all_of(choice.begin(), choice.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const size_t position = std::stoul(choice);
    // Positions count from 1, so "2" picks header[1]; 0 or one past the last field gives an empty
    // text, which keeps the default title.
    return position >= 1 && position <= header.size() ? header[position - 1] : std::string();
  }
  // Case is ignored, and the header's own spelling is returned: "easting" is shown as "Easting".
  for (const std::string& field : header)
    if (QString::fromStdString(field).compare(QString::fromStdString(choice),
                                              Qt::CaseInsensitive) == 0)
      return field;
  return choice;
}

}  // namespace

TAxisTitles DataColumnTitles(const std::string& path, const std::vector<std::string>& columns) {
  TAxisTitles titles;
  if (path.empty()) return titles;
  TDataPreview preview;
  try {
    // The header can only be the first row, so one is enough. With Point a comma separates fields,
    // so "X,Y,Z" splits into three.
    preview = PreviewDataFile(path, TDecimalMark::Point, 1);
  } catch (const std::exception&) {
    return titles;  // the run reports what is wrong with the file
  }
  if (!preview.HasHeader || preview.Rows.empty()) return titles;
  const std::vector<std::string>& header = preview.Rows.front();
  const std::string x = HeaderField(header, columns.size() == 3 ? columns[0] : "", 0);
  const std::string y = HeaderField(header, columns.size() == 3 ? columns[1] : "", 1);
  if (!x.empty()) titles.X = x;
  if (!y.empty()) titles.Y = y;
  return titles;
}
