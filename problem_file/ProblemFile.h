#pragma once

// Problem files on disk. Reading stops as soon as the 81 cells are known, and
// saving replaces the file whole or not at all.

#include <QString>

#include "puzzle/board.h"

namespace problem_file {

// Whether a file name ends in ".npl", byte for byte: ".NPL" does not.
bool HasProblemExtension(const QString& name);

// The name with ".npl" added unless it already ends in exactly that.
QString WithProblemExtension(const QString& name);

enum class LoadResult {
    Loaded,          // the board holds the file's 81 cells
    WrongExtension,  // the name does not end in ".npl"; nothing was read
    CannotOpen,      // missing, unreadable, or not a regular file
    Damaged,         // not a problem file; the board was cleared
};

// Reads a problem file into the board. The board changes only when the result
// is Loaded or Damaged.
LoadResult LoadProblem(const QString& path, puzzle::Board& board);

enum class SaveResult {
    Saved,
    CannotOpen,   // the file could not be created in its folder
    WriteFailed,  // writing or replacing failed; an existing file is unchanged
};

// Writes the board's 81 bytes to path through a new file in the same folder that
// takes the place of the old one only once it is complete on disk.
SaveResult SaveProblem(const QString& path, const puzzle::Board& board);

}  // namespace problem_file
