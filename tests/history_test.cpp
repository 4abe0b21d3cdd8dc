#include <gtest/gtest.h>

#include "puzzle/history.h"

namespace {

using History = puzzle::History<int>;

// The board is an int here: 0, then each change adds one.
TEST(History, UndoAndRedoWalkTheChangesBothWays) {
    History history(1000);
    int now = 0;
    for (int next = 1; next <= 3; ++next) {
        history.Record(now);
        now = next;
    }
    for (int expected : {2, 1, 0}) {
        const auto back = history.Undo(now);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, expected);
        now = *back;
    }
    EXPECT_FALSE(history.Undo(now).has_value()) << "undo past the first change";
    for (int expected : {1, 2, 3}) {
        const auto forward = history.Redo(now);
        ASSERT_TRUE(forward.has_value());
        EXPECT_EQ(*forward, expected);
        now = *forward;
    }
    EXPECT_FALSE(history.Redo(now).has_value());
}

TEST(History, AChangeEndsWhatCouldBeRedone) {
    History history(1000);
    history.Record(0);
    int now = *history.Undo(1);
    EXPECT_EQ(history.RedoSteps(), 1u);
    history.Record(now);
    EXPECT_EQ(history.RedoSteps(), 0u);
    EXPECT_FALSE(history.Redo(5).has_value());
}

TEST(History, KeepsTheNewestStepsUpToItsDepth) {
    History history(1000);
    for (int i = 0; i < 1500; ++i) history.Record(i);
    EXPECT_EQ(history.UndoSteps(), 1000u);
    int now = 1500;
    for (int i = 0; i < 1000; ++i) now = *history.Undo(now);
    EXPECT_EQ(now, 500) << "the oldest steps were not the ones dropped";
}

}  // namespace
