#pragma once

// Problem files on disk. Reading stops as soon as the 81 cells are known, and
// saving replaces the file whole or not at all.

#include <QString>

#include "puzzle/board.h"

namespace problem_file {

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
    CannotOpen,   // not openable for writing, or there and not a regular file
    WriteFailed,  // the bytes could not be written; an existing file is unchanged
};

// Writes the board's 81 bytes to path, or to the file a symbolic link there
// leads to. An existing file keeps its owner, mode and hard links: it is
// replaced by a complete new file with the same owner and mode where that can
// be done, and otherwise written over once the space for it is certain.
SaveResult SaveProblem(const QString& path, const puzzle::Board& board);

}  // namespace problem_file
