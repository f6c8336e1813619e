// The grid's Copy, Paste and Delete: clipboard text to a block of cells and
// back, and the commands on the grid's selection.
//
// Pasted text is split into lines ("\n", "\r\n" or "\r"; a final line end
// adds no row) and each line into cells: at tabs when the text holds a tab
// (spreadsheets copy that way), otherwise at semicolons when it holds one,
// otherwise at commas unless the program's decimal separator is a comma.
// A field in double quotes keeps separators inside it. Copy writes the
// selected block with tabs between cells and "\n" after each row, which
// Paste reads back.
//
// A block of whole points (a row of three cells or more) is read as Open
// reads a file: blank rows are left out, a first row that is not numbers is
// a header and left out, quotes and blanks around a number go, and the
// numbers are read with the program's decimal separator or, when that fails,
// with the other mark, and written with the program's. A block that cannot
// be read that way pastes nothing: EPasteError names the row and column.
// Narrower blocks (a few cells) are pasted as typed, texts as they are.
#pragma once

#include <QString>

#include "app/window/string_grid.h"

#include <stdexcept>

class EPasteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

TCellBlock ParseClipboardText(const QString& text);
// block as a block of points, pasted from column firstCol on; throws EPasteError.
TCellBlock ReadPointBlock(const TCellBlock& block, int32_t firstCol);
QString ClipboardText(const TCellBlock& block);

// Puts the selected block (the rectangle around the selection) on the
// clipboard; nothing without a selection.
void CopyGridSelection(TStringGrid& grid);
// Pastes the clipboard's text from the current cell on, growing the grid,
// and selects what was pasted. Returns how many columns of the text fell
// beyond the grid's last column and were left out.
int PasteIntoGrid(TStringGrid& grid);
// Empties the selected cells.
void DeleteGridSelection(TStringGrid& grid);
