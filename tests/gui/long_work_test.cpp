// A hint, a fill by logic and a rating that take long: held by a gate past
// the moment their progress shows, then cancelled or let through, while the
// window goes on answering.
#include <QProgressDialog>
#include <QSemaphore>

#include "hint_fixture.h"
#include "modal.h"
#include "problem_file/ProblemFormat.h"
#include "puzzle/explain.h"
#include "puzzle/hint.h"
#include "puzzle/solver.h"
#include "support/boards.h"
#include "support/puzzles.h"
#include "ui/BackgroundTask.h"

namespace {

using puzzle::Board;

enum class What { Hint, Fill, Rating };

struct Work {
    const char* name;
    What what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* progress;
    const char* title;
    const char* label;
};

const Work kWork[] = {
    {"hint", What::Hint, Qt::Key_H, Qt::ControlModifier, "dlgHintProgress", "ヒント",
     "次の一手を探しています…"},
    {"fill", What::Fill, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, "dlgFillByLogicProgress",
     "論理で解く", "論理で解いています…"},
    {"rating", What::Rating, Qt::Key_D, Qt::ControlModifier, "dlgDifficultyProgress", "難しさ",
     "難しさを調べています…"},
};

class LongWorkTest : public HintFixture {
protected:
    void SetUp() override {
        HintFixture::SetUp();
        // A board where the singles stop, pasted: a step of undo from the empty one.
        hard = boards::ReadPuzzles(MASU_PUZZLES_DIR "/qqwing-expert.txt").front();
        puzzle::SolveProblem(hard);
        TBackgroundTask::Gate() = [this] { go.acquire(); };
    }
    void TearDown() override {
        // Work that a failed test left waiting would hold up the window's end.
        go.release(100);
        TBackgroundTask::Gate() = {};
        HintFixture::TearDown();
    }
    void Paste(const Board& board) {
        form->PasteProblem(QString::fromStdString(problem_file::FormatProblem(board)));
        ASSERT_EQ(form->Board, board);
        Image()->setFocus();
    }
    // The work's key while the gate holds the work; a read-out is answered
    // meanwhile. Then the work is waited for, whatever answer opens the gate.
    void Press(const Work& work) {
        QTest::keyClick(Image(), work.key, work.modifiers);
        ASSERT_NE(form->findChild<TBackgroundTask*>(), nullptr) << "the work did not wait for the gate";
        QTest::keyClick(Image(), Qt::Key_N, Qt::NoModifier);
        EXPECT_EQ(Note(), Text(puzzle::RemainingText(form->Board))) << "no read-out while the work waits";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->findChild<TBackgroundTask*>(); }, 60000))
            << "the work is still running";
        Activate();
    }
    // The hard board pasted and the work pressed, its progress shown once and
    // then cancelled or let be, and the gate opened.
    void PressThrough(const Work& work, bool cancel) {
        Paste(hard);
        int shown = 0;
        {
            ModalAnswerer answerer([&](QWidget* modal) {
                ++shown;
                QPushButton* button = Progress(modal, work);
                if (cancel && button) QTest::mouseClick(button, Qt::LeftButton);
                go.release();
            });
            Press(work);
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(form->findChild<QProgressDialog*>(), nullptr);
    }
    // The progress of the work, with its キャンセル, once it has the
    // activation: the work goes on while a user reads it.
    QPushButton* Progress(QWidget* modal, const Work& work) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        EXPECT_EQ(modal->objectName(), QString::fromLatin1(work.progress));
        EXPECT_EQ(modal->windowTitle(), QString::fromUtf8(work.title));
        auto* progress = qobject_cast<QProgressDialog*>(modal);
        EXPECT_NE(progress, nullptr);
        if (progress) {
            EXPECT_EQ(progress->labelText(), QString::fromUtf8(work.label));
        }
        auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        EXPECT_NE(cancel, nullptr);
        if (cancel) {
            EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル"));
        }
        return cancel;
    }

    Board hard{};
    QSemaphore go;
};

TEST_F(LongWorkTest, CancelLeavesTheBoardAndItsUndo) {
    for (const Work& work : kWork) {
        SCOPED_TRACE(work.name);
        PressThrough(work, true);
        EXPECT_EQ(form->Board, hard);
        EXPECT_EQ(Frame(), Highlight{});
        EXPECT_FALSE(Image()->CurrentHintMarks().has_value());
        Key(Qt::Key_Z);
        EXPECT_EQ(form->Board, Board{}) << "the cancelled work made a step of undo";
        Key(Qt::Key_Y);
        EXPECT_EQ(form->Board, hard);
    }
}

TEST_F(LongWorkTest, ResultComesWhenTheGateOpens) {
    for (const Work& work : kWork) {
        SCOPED_TRACE(work.name);
        PressThrough(work, false);
        switch (work.what) {
            case What::Hint: {
                puzzle::Hint hint(hard);
                const QString look = Text(hint.Press().note);
                EXPECT_TRUE(QTest::qWaitFor([&] { return Note() == look; })) << Note().toStdString();
                EXPECT_NE(Frame(), Highlight{});
                EXPECT_EQ(form->Board, hard);
                // The progress did not end the hint: the next press goes on with it.
                Key(Qt::Key_H);
                EXPECT_EQ(Note(), Text(hint.Press().note));
                EXPECT_TRUE(Image()->CurrentHintMarks().has_value());
                Key(Qt::Key_Escape, Qt::NoModifier);
                break;
            }
            case What::Fill: {
                Board filled = hard;
                for (const auto& [cell, reason] : puzzle::FillByLogic(hard))
                    filled[cell.x][cell.y] = reason.digit;
                EXPECT_EQ(form->Board, filled);
                EXPECT_EQ(Image()->Board(), filled) << "not drawn";
                Key(Qt::Key_Z);
                EXPECT_EQ(form->Board, hard) << "not one step of undo";
                break;
            }
            case What::Rating: {
                const QString rating = Text(puzzle::DifficultyText(hard));
                EXPECT_TRUE(QTest::qWaitFor([&] { return Note() == rating; })) << Note().toStdString();
                EXPECT_EQ(form->Board, hard);
                break;
            }
        }
    }
}

// A change of the board while the work waits, before its progress shows:
// what the work makes from the board it had is not put on the new one.
TEST_F(LongWorkTest, ChangeWhileTheWorkWaitsDropsItsResult) {
    Paste(hard);
    puzzle::Cell empty{};
    while (hard[empty.x][empty.y] != 0) empty = puzzle::CellAt(puzzle::LinearIndex(empty.x, empty.y) + 1);
    ModalAnswerer answerer([](QWidget*) {});
    QTest::keyClick(Image(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ClickCell(empty.x, empty.y);
    go.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->findChild<TBackgroundTask*>(); }, 60000));
    Board changed = hard;
    changed[empty.x][empty.y] = 1;
    EXPECT_EQ(form->Board, changed);
    Activate();
    Key(Qt::Key_Z);
    EXPECT_EQ(form->Board, hard);
    // The fill that follows is the window's again.
    TBackgroundTask::Gate() = {};
    Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(form->Board, hard);
}

}  // namespace
