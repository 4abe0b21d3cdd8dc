#pragma once

#include <opencv2/core.hpp>

#include <optional>

#include "grid.h"

// A puzzle posted as text: digits, and '.', '0', '_' or '*' for the empty
// cells, set in a monospace face with no rules between the cells.
namespace picture {

// Nine rows of nine marks, each row's marks evenly spaced within its boxes
// and the boxes maybe further apart (spaces or '|' between them), the rows
// so too and their marks in the same columns. Each mark is a digit's height
// or a small one, with nothing else in its cell, and enough of them are
// digits for a puzzle; prose, a table or a calendar fail that.
std::optional<Grid> TextGrid(const cv::Mat& grey);

// The cells of a grid of text, each kCellSide square around its mark: 9 ×
// kCellSide square in all, as Warp gives a ruled grid.
cv::Mat LatticeCells(const cv::Mat& grey, const Lattice& lattice);

}  // namespace picture
