#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace puzzle {

// The steps of undo and redo. Each change records what was there before it;
// undo and redo hand back what was there, and take what is there now in its
// place. The oldest steps go once there are more than the depth.
template <class Position>
class History {
public:
    explicit History(std::size_t depth) : depth_(depth) {}

    // What was there before a change; a change ends what could be redone.
    void Record(Position before) {
        undo_.push_back(std::move(before));
        if (undo_.size() > depth_) undo_.pop_front();
        redo_.clear();
    }

    std::optional<Position> Undo(Position current) { return Move(undo_, redo_, std::move(current)); }
    std::optional<Position> Redo(Position current) { return Move(redo_, undo_, std::move(current)); }

    std::size_t UndoSteps() const { return undo_.size(); }
    std::size_t RedoSteps() const { return redo_.size(); }

private:
    static std::optional<Position> Move(std::deque<Position>& from, std::deque<Position>& to,
                                        Position current) {
        if (from.empty()) return std::nullopt;
        to.push_back(std::move(current));
        Position back = std::move(from.back());
        from.pop_back();
        return back;
    }

    std::size_t depth_;
    std::deque<Position> undo_;
    std::deque<Position> redo_;
};

}  // namespace puzzle
