// A longer agreement sweep than the test suite runs: the shipped solver against
// the reference procedure on a million seeded boards, placements and rules too.
#include <cstdio>
#include <cstdlib>

#include "puzzle/solver.h"
#include "support/boards.h"
#include "support/oracle.h"

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const auto corpus = boards::MixedCorpus(1, count);
    int differing = 0;
    for (const auto& board : corpus) {
        puzzle::Board shipped = board;
        puzzle::Board reference = board;
        const auto steps = puzzle::SolveSteps(shipped);
        const auto expected = oracle::SolveSteps(reference);
        if ((shipped != reference || steps != expected) && differing++ < 5)
            std::printf("differs on %s\n", boards::ToText(board).c_str());
    }
    std::printf("%d boards, %d differ\n", count, differing);
    return differing == 0 ? 0 : 1;
}
