#pragma once

// New puzzles made to order: one solution, a rating of the level asked for,
// and a technique to practise if one is named.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "board.h"
#include "logic/solve.h"
#include "logic/step.h"

namespace puzzle {

struct PuzzleOrder {
    logic::Level level = logic::Level::Beginner;
    // A technique the rating's solve must use at least once.
    std::optional<logic::Technique> technique;
    // The givens stand in pairs that a half turn of the board swaps.
    bool symmetric = true;
};

struct NewPuzzle {
    Board board{};
    logic::Rating rating;
};

// Asked between steps; true stops the work.
using StopAsked = std::function<bool()>;

// A puzzle that has exactly one solution, whose rating is the level ordered
// and whose solve uses the technique named, and from which no given (with its
// partner under the half turn when the order is symmetric) can be taken
// without losing one of those. The same seed gives the same puzzle with any
// compiler and library. Nothing when stop says so first, or when the
// technique lies above the level, which no puzzle can meet.
std::optional<NewPuzzle> MakePuzzle(const PuzzleOrder& order, std::uint64_t seed, const StopAsked& stop = {});

// A level as a command line names it: its Japanese name, its number 1–5, or
// easy, medium, hard, expert, extreme.
std::optional<logic::Level> ParseLevel(std::string_view text);

}  // namespace puzzle
