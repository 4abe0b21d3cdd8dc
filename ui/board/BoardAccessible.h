#pragma once

// The board as screen readers see it: a table of 9 rows and 9 columns named
// 盤面, whose cells are named by row, column and value ("3行5列 7", "3行5列 空き").
// It reads the board view alone; nothing is built while no screen reader asks.

// Makes the board's interfaces known to Qt; call once the application exists,
// since Qt asks the newest factory first and the application installs its own.
void InstallBoardAccessibility();
