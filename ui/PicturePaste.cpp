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
    puzzle::Puzzles pasted = puzzle::ReadPuzzles(clipboard->text().toStdString());
    const QMimeData* data = clipboard->mimeData();
    // A screenshot tool leaves an image; text that is a puzzle still wins.
    if (pasted.empty() && data && data->hasImage()) return PastePicture(clipboard->image());
    TakePasted(std::move(pasted));
}

void TfrmMain::OpenFile(const QByteArray& path) {
    IsPictureFile(path) ? OpenPicture(path) : OpenProblem(path);
}

void TfrmMain::OpenPicture(const QByteArray& path) { TakePicture(ReadPictureFile(path)); }

void TfrmMain::PastePicture(const QImage& image) { TakePicture(ReadPictureImage(image)); }

void TfrmMain::TakePicture(const PictureReading& reading) {
    if (!reading.board) return ShowMessage(this, reading.message);
    const Position before = Here();
    collection_.Close();
    Board = *reading.board;
    Finish(before);
    imgDisplay->SetHighlight({reading.uncertain, {}});
    ShowNote(PictureNote(reading));
}
