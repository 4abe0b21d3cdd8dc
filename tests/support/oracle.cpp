#include "oracle.h"

#include <cstdint>

namespace oracle {

namespace {

using Work = std::int32_t[9][9];
using Candidates = std::uint8_t[9][9][9];

bool PeerConflict(const Work& work, int x, int y, int d) {
    for (int l = 0; l < 9; ++l) {
        if (work[l][y] == d + 1 && l != x) return true;
        if (work[x][l] == d + 1 && l != y) return true;
        const int bx = x / 3 * 3 + l / 3;
        const int by = y / 3 * 3 + l % 3;
        if (work[bx][by] == d + 1 && (bx != x || by != y)) return true;
    }
    return false;
}

void Place(Work& work, Candidates& cand, int x, int y, int n, puzzle::Rule rule, puzzle::Step& step) {
    for (int d = 0; d < 9; ++d) cand[x][y][d] = 0;
    cand[x][y][n] = 1;
    work[x][y] = n + 1;
    step = {{x, y}, n + 1, rule};
}

// Phase B: returns true after one placement, which it describes in step.
bool PlaceOneSingle(Work& work, Candidates& cand, puzzle::Step& step) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (work[x][y] != 0) continue;
            for (int n = 0; n < 9; ++n) {
                bool elsewhere = false;
                for (int l = 0; l < 9; ++l)
                    if (l != x && cand[l][y][n]) elsewhere = true;
                if (!elsewhere && cand[x][y][n]) {
                    Place(work, cand, x, y, n, puzzle::Rule::HiddenInRow, step);
                    return true;
                }
                elsewhere = false;
                for (int l = 0; l < 9; ++l)
                    if (l != y && cand[x][l][n]) elsewhere = true;
                if (!elsewhere && cand[x][y][n]) {
                    Place(work, cand, x, y, n, puzzle::Rule::HiddenInColumn, step);
                    return true;
                }
                elsewhere = false;
                for (int l = 0; l < 9; ++l) {
                    const int bx = x / 3 * 3 + l / 3;
                    const int by = y / 3 * 3 + l % 3;
                    if ((bx != x || by != y) && cand[bx][by][n]) elsewhere = true;
                }
                if (!elsewhere && cand[x][y][n]) {
                    Place(work, cand, x, y, n, puzzle::Rule::HiddenInBox, step);
                    return true;
                }
            }
            int count = 0;
            int last = 0;
            for (int d = 0; d < 9; ++d) {
                if (cand[x][y][d]) {
                    ++count;
                    last = d;
                }
            }
            if (count == 1) {
                Place(work, cand, x, y, last, puzzle::Rule::NakedSingle, step);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<puzzle::Step> SolveSteps(puzzle::Board& board) {
    std::vector<puzzle::Step> steps;
    Work work;
    Candidates cand;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            work[x][y] = board[x][y];
            for (int d = 0; d < 9; ++d) cand[x][y][d] = board[x][y] == 0 ? 1 : 0;
            if (board[x][y] != 0) cand[x][y][board[x][y] - 1] = 1;
        }
    }
    bool placed = true;
    while (placed) {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (work[x][y] == 0)
                    for (int d = 0; d < 9; ++d)
                        if (cand[x][y][d] && PeerConflict(work, x, y, d)) cand[x][y][d] = 0;
        puzzle::Step step{};
        placed = PlaceOneSingle(work, cand, step);
        if (placed) steps.push_back(step);
    }
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) board[x][y] = work[x][y];
    return steps;
}

void SolveProblem(puzzle::Board& board) { SolveSteps(board); }

}  // namespace oracle
