// The window's side of reading a puzzle from a picture: the clipboard, a
// dropped or named file, and what the board shows of the reading.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "MainUnit.h"
#include "MessageBoxes.h"
#include "PictureInput.h"
#include "board/BoardView.h"
#include "puzzle/text.h"

void TfrmMain::PasteClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    // A screenshot tool leaves an image; text that is a puzzle still wins.
    if (data && data->hasImage() && !puzzle::ReadPuzzleText(clipboard->text().toStdString()))
        return PastePicture(clipboard->image());
    PasteProblem(clipboard->text());
}

void TfrmMain::OpenPicture(const QByteArray& path) { TakePicture(ReadPictureFile(path)); }

void TfrmMain::PastePicture(const QImage& image) { TakePicture(ReadPictureImage(image)); }

void TfrmMain::TakePicture(const PictureReading& reading) {
    if (!reading.board) return ShowMessage(this, reading.message);
    const Position before = Here();
    collection_.Close();
    Board = *reading.board;
    Finish(before);
    pictureFrames_ = reading.uncertain;
    imgDisplay->SetHighlight({pictureFrames_, {}});
    ShowNote(PictureNote(reading));
}

void TfrmMain::EndPictureFrames() {
    if (pictureFrames_.empty()) return;
    // A hint's frame that took the place of the picture's stays.
    if (imgDisplay->CurrentHighlight() == Highlight{pictureFrames_, {}}) imgDisplay->SetHighlight({});
    pictureFrames_.clear();
}
