#pragma once

// The board as screen readers see it: a table of 9 rows and 9 columns named
// 盤面, whose cells are named by row, column and value ("3行5列 7", "3行5列 空き").
// Nothing is built or sent while no screen reader listens.

#include "puzzle/board.h"

class QString;
class QWidget;

// Makes the board's interfaces known to Qt; call once the application exists,
// since Qt asks the newest factory first and the application installs its own.
void InstallBoardAccessibility();

// The name of a cell: rows from the top and columns from the left, from 1.
QString CellName(puzzle::Cell cell, int value);

// Events for a listening screen reader about the board widget: the cursor
// moved to a cell, a cell's value changed, or the whole board changed.
void AnnounceFocus(QWidget* board, puzzle::Cell cell);
void AnnounceCellChange(QWidget* board, puzzle::Cell cell);
void AnnounceBoardChange(QWidget* board);
