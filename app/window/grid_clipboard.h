// The grid's Copy, Paste and Delete: clipboard text to a block of cells and
// back, and the commands on the grid's selection.
//
// Pasted text is split into lines ("\n", "\r\n" or "\r"; a final line end
// adds no row) and each line into cells: at tabs when the text holds a tab
// (spreadsheets copy that way), otherwise at semicolons when it holds one,
// otherwise at commas unless the program's decimal separator is a comma.
// Cell texts are kept as they are. Copy writes the selected block with tabs
// between cells and "\n" after each row, which Paste reads back.
#pragma once

#include <QString>

#include "app/window/string_grid.h"

TCellBlock ParseClipboardText(const QString& text);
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
