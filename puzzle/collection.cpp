#include "puzzle/collection.h"

#include <utility>

namespace puzzle {

void Collection::Open(Puzzles puzzles) {
    puzzles_ = std::move(puzzles);
    index_ = 0;
    ++id_;
}

void Collection::Close() { puzzles_ = Puzzles(); }

bool Collection::Step(int by) {
    if (!IsOpen() || (by < 0 && index_ == 0) || (by > 0 && index_ + 1 == puzzles_.size())) return false;
    index_ = by < 0 ? index_ - 1 : index_ + 1;
    return true;
}

void Collection::Restore(int id, std::size_t index) {
    if (id == id_ && index < puzzles_.size()) index_ = index;
}

std::string Collection::Note() const {
    return "問題 " + std::to_string(index_ + 1) + "／" + std::to_string(puzzles_.size());
}

}  // namespace puzzle
