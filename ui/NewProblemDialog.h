#pragma once

// The order for a new puzzle, and the puzzle made to it off the window's
// thread.

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "puzzle/generate.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QThread;
class QTimer;

// "新しい問題": the level, a technique to practise and the symmetry.
class TdlgNewProblem : public QDialog {
    Q_OBJECT

public:
    TdlgNewProblem(const puzzle::PuzzleOrder& order, QWidget* parent);
    puzzle::PuzzleOrder Order() const;

private:
    // Offers the techniques at or below the level; a technique above it no
    // puzzle of the level can need.
    void FillTechniques();

    QButtonGroup* levels_ = nullptr;
    QComboBox* cmbTechnique = nullptr;
    QCheckBox* chkSymmetric = nullptr;
};

// Makes a puzzle on a thread of its own. Past a moment, a progress dialog
// with キャンセル shows; done gets the puzzle, or nothing once cancelled, on
// the thread of the parent. The task goes when done has run, or with its
// parent, which then waits for the thread to stop.
class TNewProblemTask : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const std::optional<puzzle::NewPuzzle>&)>;
    TNewProblemTask(QWidget* parent, const puzzle::PuzzleOrder& order, Done done);
    ~TNewProblemTask() override;

    // How long the work may take before the progress shows.
    static constexpr int kQuietMs = 300;
    // For tests: run on the thread before the work starts, so that a test can
    // hold the work until it has seen the progress.
    static std::function<void()>& Gate();

private:
    void ShowProgress();
    void Finished();

    struct Shared {
        std::atomic<bool> stop{false};
        std::optional<puzzle::NewPuzzle> made;
    };
    std::shared_ptr<Shared> shared_;
    Done done_;
    QThread* thread_ = nullptr;
    QTimer* quiet_ = nullptr;
    // The window may take it down first, as it goes.
    QPointer<QProgressDialog> progress_;
};
