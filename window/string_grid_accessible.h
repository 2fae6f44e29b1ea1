// What a screen reader sees of a string grid: a table (QAccessibleTableInterface)
// named after the caption above it, with a row header "řádek N" and a column
// header "sloupec N" for each row and column (counted from 1). Its children
// are its cells, each a table cell named by its text (also through the text
// interface) with its row, column and headers, and whether it is current or
// marked. While a cell is being edited, the cell editor is that cell's one
// child, so that the focus goes from the cell into its editor and back.
#pragma once

#include <QString>

namespace gauss {

class TCellEditor;
class TStringGrid;

// "<the grid's name>, řádek <row>, sloupec <column>", both counted from 1:
// the name of the editor open on a cell, and how a message names a cell.
QString CellAccessibleName(const TStringGrid& grid, int col, int row);

// Registers the accessible interfaces of TStringGrid and of its cell editor
// with Qt (once for all grids) and has the grid tell an active assistive
// technology that a cell's text changed and, while the grid has the focus,
// which cell has it: a new current cell, and the current one whenever the
// grid takes the focus (from its editor too). Nothing is sent while none is
// listening.
void InstallStringGridAccessibility(TStringGrid& grid);

// Gives the cell editor a new accessible object, to be called before it opens
// on a cell. One editor serves every cell, and an assistive technology keeps
// what it has read of an object, its parent among it; Qt's AT-SPI bridge
// sends nothing when a parent changes, so the editor met on one cell would
// stay that cell's child to a screen reader, which would speak that cell's
// row and column while another is edited. A new object is read afresh.
void RenewCellEditorAccessible(TCellEditor& editor);

}  // namespace gauss
