// The grid finder and the cell reader over pictures made from the input: its
// first bytes give the size and whether a ruled grid lies beneath, the rest
// is laid over it as the picture's pixels.
#include <cstddef>
#include <cstdint>
#include <opencv2/imgproc.hpp>

#include "picture/grid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const int width = 1 + data[0] * 2;
    const int height = 1 + data[1] * 2;
    const bool ruled = data[2] & 1;
    const int threshold = data[3];
    data += 4;
    size -= 4;
    cv::Mat bgra(height, width, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    if (ruled) {
        const int side = std::min(width, height) - 8;
        for (int i = 0; i <= 9 && side > 0; ++i) {
            const int at = 4 + i * side / 9;
            cv::line(bgra, {at, 4}, {at, 4 + side}, cv::Scalar(0, 0, 0, 255), i % 3 ? 1 : 3);
            cv::line(bgra, {4, at}, {4 + side, at}, cv::Scalar(0, 0, 0, 255), i % 3 ? 1 : 3);
        }
    }
    if (size > 0)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t v = data[std::size_t(y * width + x) % size];
                if (v >= threshold) bgra.at<cv::Vec4b>(y, x) = cv::Vec4b(v, v, v, 255);
            }
    const picture::Pixels pixels{bgra.data, width, height, static_cast<std::ptrdiff_t>(bgra.step)};
    const cv::Mat grey = picture::WorkingGrey(pixels);
    const auto grid = picture::FindGrid(grey);
    if (!grid) return 0;
    const cv::Mat ink = picture::StraightInk(grey, *grid);
    for (int row = 0; row < picture::kSide; ++row)
        for (int column = 0; column < picture::kSide; ++column) {
            const picture::CellContent content = picture::ContentOf(ink, column, row);
            if (content.kind == picture::CellContent::Kind::Glyph) picture::FeatureOf(content.glyph);
        }
    return 0;
}
