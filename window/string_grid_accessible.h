// What a screen reader sees of a string grid: a table named after the caption
// above it, whose children are its cells, each reporting its text, its
// column and row, and whether it is current or marked.
#pragma once

namespace gauss {

class TStringGrid;

// Registers the accessible interface of TStringGrid with Qt; safe to call
// more than once.
void InstallStringGridAccessibility();

// Tell an active assistive technology that a cell's text or the current cell
// changed; nothing happens while none is listening.
void NotifyCellTextChanged(TStringGrid* grid, int col, int row);
void NotifyCurrentCellChanged(TStringGrid* grid);

}  // namespace gauss
