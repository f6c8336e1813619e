/*
 * Finds where a run stops reading and which later rows still hold text, then words that as a note.
 * FindUnreadRows makes two passes, first down to the gap and then from the gap to the end, and
 * UnreadRowsNote needs only the result.
 */
#include "app/window/unread_rows.h"

#include <QObject>

#include "platform/message_pump.h"

namespace {

bool RowHoldsText(const TGridCells& cells, int32_t row) {
  for (int32_t col = 0; col < cells.ColCount(); ++col)
    if (!cells.Cells(col, row).empty()) return true;
  return false;
}

}  // namespace

TUnreadRows FindUnreadRows(const TGridCells& cells) {
  // Millions of rows take a while: the window handles its other events
  // meanwhile, the user's input (which could change the cells) waits.
  constexpr int32_t kPumpRows = 1 << 16;
  // Held until the function returns, so both passes see the same cells although messages are
  // processed in between.
  const platform::TInputHold inputHold;
  TUnreadRows unread;
  const int32_t first = cells.FixedRows();
  int32_t row = first;
  while (row < cells.RowCount() && !cells.Cells(cells.FixedCols(), row).empty())
    if (++row % kPumpRows == 0) platform::ProcessMessages();
  // With X cells filled in rows 1 to 121 and empty in row 122, Points is 122 - 1 = 121 and GapRow
  // is 122.
  unread.Points = row - first;
  if (row == cells.RowCount()) return unread;
  unread.GapRow = row;
  for (int32_t at = row; at < cells.RowCount(); ++at) {
    if (at % kPumpRows == 0) platform::ProcessMessages();
    if (!RowHoldsText(cells, at)) continue;
    if (unread.First == 0) unread.First = at;
    unread.Last = at;
  }
  return unread;
}

QString UnreadRowsNote(const TUnreadRows& unread) {
  if (unread.First == 0) return {};
  const QString rows = unread.First == unread.Last
                           ? QObject::tr("row %1").arg(unread.First)
                           : QObject::tr("rows %1 to %2").arg(unread.First).arg(unread.Last);
  const QString verb = unread.First == unread.Last ? QObject::tr("was") : QObject::tr("were");
  // When First equals GapRow, the gap row itself holds text and only lacks its X, so it cannot be
  // called empty.
  if (unread.First > unread.GapRow)
    return QObject::tr("%1 after the empty row %2 %3 not read")
        .arg(rows)
        .arg(unread.GapRow)
        .arg(verb);
  return QObject::tr("%1 %2 not read: row %3 has no X").arg(rows, verb).arg(unread.GapRow);
}
