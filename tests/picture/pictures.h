#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "picture/reader.h"

// Pictures for the reader: what the tests and the benchmark read.
namespace pictures {

// What ReadPicture gives for a Qt image.
picture::Reading Read(const QImage& image);

// The reading as 81 characters row by row, "." for empty, and how it
// compares with what the picture shows: cells wrong but flagged, and wrong
// cells that are not.
std::string Digits(const picture::Reading& reading);
struct Comparison {
    int flagged = 0;
    int wrongFlagged = 0;
    int wrongUnflagged = 0;
    std::string cells;  // the wrong or flagged cells, for a failure's message
};
Comparison Compare(const picture::Reading& reading, const std::string& expected);

// How a photo of a picture is taken: turned out of the plane by `slant`
// degrees, in it by `turn`, blurred, with noise, a fall of light across and
// saved as JPEG at the quality given.
struct Shot {
    const char* name;
    double slant;
    double turn;
    double blur;
    double noise;
    double shade;  // how much darker the far edge is, 0..1
    int quality;
};
QImage Photograph(const QImage& page, const Shot& shot, int seed = 1);

// The screenshots of web pages kept with the tests, by name, and the puzzle
// each shows as 81 digits row by row.
struct Page {
    std::string name;
    std::string digits;
};
std::vector<Page> Pages();
QImage PageImage(const Page& page);

}  // namespace pictures
