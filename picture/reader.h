#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Reads a Number Place puzzle from a picture: finds the 9×9 grid, straightens
// it and reads each cell as empty or as a printed digit, with how sure it is.
// Knows nothing of any window; the program loads it only for a picture.
namespace picture {

inline constexpr int kSide = 9;
inline constexpr int kCells = kSide * kSide;

// 32-bit pixels, blue, green, red and a fourth byte in memory order (Qt's
// RGB32 and ARGB32 on a little-endian machine). The pixels are only read.
struct Pixels {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // bytes from one row to the next
};

// Pictures larger than this are refused before any work on them.
inline constexpr long long kMaxPixels = 100'000'000;

enum class Outcome {
    Read,      // a grid was found and read
    NoGrid,    // no 9×9 grid with digits in it
    TooLarge,  // more than kMaxPixels
};

// Below this a cell's reading is uncertain, and the user is asked to check it.
inline constexpr float kSure = 0.6f;

struct Reading {
    Outcome outcome = Outcome::NoGrid;
    // Row by row, top left first: 0 for an empty cell, else the digit.
    std::array<std::uint8_t, kCells> digits{};
    // How sure the reading of each cell is, from 0 to 1.
    std::array<float, kCells> confidence{};
};

Reading ReadPicture(const Pixels& pixels);

}  // namespace picture
