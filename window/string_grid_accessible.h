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

// Registers the accessible interface of TStringGrid with Qt (once for all
// grids) and has the grid's signals tell an active assistive technology that
// a cell's text changed, and, while the grid has the focus, that the current
// cell did; nothing is sent while none is listening.
void InstallStringGridAccessibility(TStringGrid& grid);

}  // namespace gauss
