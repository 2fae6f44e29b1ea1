// What a screen reader sees of a string grid: a table (QAccessibleTableInterface)
// named after the caption above it, whose children are its cells, each a
// table cell with its text (also through the text interface), its column and
// row, and whether it is current or marked.
#pragma once

#include <QString>

namespace gauss {

class TStringGrid;

// "<the grid's name>, řádek <row>, sloupec <column>", both counted from 1:
// what a screen reader says of a cell and of the editor open on it.
QString CellAccessibleName(const TStringGrid& grid, int col, int row);

// Registers the accessible interface of TStringGrid with Qt; safe to call
// more than once.
void InstallStringGridAccessibility();

// Tell an active assistive technology that a cell's text or the current cell
// changed; nothing happens while none is listening.
void NotifyCellTextChanged(TStringGrid* grid, int col, int row);
void NotifyCurrentCellChanged(TStringGrid* grid);

}  // namespace gauss
