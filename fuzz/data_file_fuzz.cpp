// The data-file reader on any bytes, with '.' or ',' as the decimal separator
// (the first byte chooses): either a grid whose every data cell is a number,
// or a message that names the file and a line and quotes at most a short
// piece of the line.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/files/data_file.h"
#include "app/plot/column_titles.h"
#include "app/plot/parse_number.h"
#include "fuzz/fuzz_checks.h"
#include "platform/decimal_separator.h"

namespace {

// Name, line number, reason and a quoted field of at most 40 characters.
constexpr size_t kLongestMessage = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  platform::SetDecimalSeparator(data[0] % 2 ? ',' : '.');
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    const TStringCells cells = ReadDataText(text, "data.txt");
    fuzz::Check(cells.ColCount() == 3 && cells.RowCount() >= 2, "grid shape");
    fuzz::Check(cells.CellRef(0, 0) == kColumnTitles[0] && cells.CellRef(2, 0) == kColumnTitles[2],
                "titles");
    for (int32_t row = 1; row < cells.RowCount(); ++row)
      for (int32_t col = 0; col < 3; ++col) ParseNumber(cells.CellRef(col, row));  // throws if not
  } catch (const EDataFileError& error) {
    const std::string_view message = error.what();
    fuzz::Check(fuzz::StartsWith(message, "data.txt:"), std::string(message));
    fuzz::Check(message.size() <= kLongestMessage,
                "message too long: " + std::string(message.substr(0, 300)));
  }
  platform::SetDecimalSeparator('.');
  return 0;
}
